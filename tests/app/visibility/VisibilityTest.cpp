// The body-parts viewer and the clothing switch: tints by each part's own flag, with a check
// or a cross on each part that says the same without colour (as the UI map reads it), the six
// part buttons and OK clicked through the interface, the screen's layout in landscape and
// portrait, and what hiding a part or the clothing layer does to the tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/core/RootView.h"
#include "app/diagnostics/UiMapWriter.h"
#include "app/screens/bodyparts/BodyPartsViewer.h"
#include "app/services/SoundController.h"
#include "app/visibility/BodyPartsController.h"
#include "engine/image/Image.h"
#include "engine/ui/Image.h"
#include "support/ToolTestHarness.h"

using engine::Color;
using engine::GameObject;
using testing_app::kInk;
using testing_app::ToolHarness;

namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

// Tests reach the viewer by widget name: a name becomes an object, the object a screen rectangle,
// and the rectangle's centre a tap. A button therefore has to be laid out and reachable for its
// test to pass. The window size is a parameter because the layout test also runs in portrait.
struct ViewerHarness : ToolHarness {
  explicit ViewerHarness(glm::ivec2 window = {960, 720}) : ToolHarness(window) {}
  app::BodyPartsViewer& viewer() { return *sceneRoot().view->bodyPartsViewer; }
  void Open() {
    ctrl().bodyParts->OpenBodyPartsViewer();
    Frames(1);
  }
  // The first object visited with the name wins. A missing name records a failure but does not
  // stop the test: the viewer's own object stands in so that the reference stays valid, and later
  // failures in the same test may only follow from that.
  GameObject& Widget(const std::string& name) {
    GameObject* found = nullptr;
    viewer().gameObject().VisitHierarchy(true, [&](GameObject& go) {
      if (!found && go.name() == name) found = &go;
    });
    if (!found) ADD_FAILURE() << "no widget " << name;
    return found ? *found : viewer().gameObject();
  }
  engine::ui::Rect RectOf(const std::string& name) {
    return engine::ui::ScreenRectOf(Widget(name));
  }
  void Click(const std::string& name) {
    const engine::ui::Rect r = RectOf(name);
    Tap({r.x + r.width / 2, r.y + r.height / 2});
  }
  // A running total since the harness started, so tests compare it with a count taken earlier
  // instead of with a fixed number.
  int clicks() { return audio.PlayCount(ctrl().sound->clickSound); }
  // The state the UI map gives the widget: its mark, not its tint.
  bool Checked(const std::string& name) {
    // The map is built anew on each call, so it shows the state at that moment. An entry without a
    // "checked" value reads as false, the same as a crossed part; only a name absent from the map
    // fails.
    const nlohmann::json map = app::UiMapWriter::Build(world);
    for (const auto& w : map["widgets"])
      if (w["name"] == name) return w.value("checked", false);
    ADD_FAILURE() << name << " not in the map";
    return false;
  }
  std::vector<Color> Tints() {
    app::BodyPartsViewer& v = viewer();
    return {v.head->color,     v.body->color,    v.leftArm->color,
            v.rightArm->color, v.leftLeg->color, v.rightLeg->color};
  }
};

}  // namespace

TEST(BodyPartsViewer, OpensAllGreenAndTheHeadButtonHidesAndShowsTheHead) {
  ViewerHarness h;
  const glm::vec2 onHead = h.At(h.Face("Head.front"), 4, 4);
  h.Open();
  EXPECT_TRUE(h.viewer().gameObject().activeSelf());
  EXPECT_EQ(h.sceneRoot().screens().Top(), &h.viewer().gameObject());
  EXPECT_FALSE(h.ctrl().AllowAction());
  EXPECT_EQ(h.Tints(), std::vector<Color>(6, kGreen));

  // Counted after opening, so a sound played by opening the screen cannot upset the sums below.
  const int before = h.clicks();
  h.Click("buttonToggleHead");
  EXPECT_FALSE(h.character().head->activeSelf());
  EXPECT_EQ(h.viewer().head->color, kRed);
  EXPECT_EQ(h.clicks(), before + 1);
  // With the head hidden the ray may meet nothing or some other face; both are fine, as long as
  // the head's front no longer answers.
  app::Pixel* behind = h.HitAt(onHead);
  EXPECT_TRUE(!behind || behind->parent != &h.Face("Head.front"));

  h.Click("buttonToggleHead");
  EXPECT_TRUE(h.character().head->activeSelf());
  EXPECT_EQ(h.Tints(), std::vector<Color>(6, kGreen));
  EXPECT_EQ(h.clicks(), before + 2);
}

// Each row ties a button to the character's object and the viewer's image through member pointers,
// so after every click all six parts are checked, not just the clicked one. This catches a button
// wired to the wrong part or one that changes two.
TEST(BodyPartsViewer, EachPartButtonFlipsItsOwnPart) {
  struct Case {
    const char* button;
    GameObject* app::Character::*part;
    engine::ui::Image* app::BodyPartsViewer::*image;
  };
  const Case cases[] = {
      {"buttonToggleHead", &app::Character::head, &app::BodyPartsViewer::head},
      {"buttonToggleBody", &app::Character::body, &app::BodyPartsViewer::body},
      {"buttonToggleLeftArm", &app::Character::leftArm, &app::BodyPartsViewer::leftArm},
      {"buttonToggleRightArm", &app::Character::rightArm, &app::BodyPartsViewer::rightArm},
      {"buttonToggleLeftLeg", &app::Character::leftLeg, &app::BodyPartsViewer::leftLeg},
      {"buttonToggleRightLeg", &app::Character::rightLeg, &app::BodyPartsViewer::rightLeg},
  };
  ViewerHarness h;
  h.Open();
  // Two marks that differ in shape, not only in colour.
  ASSERT_TRUE(h.viewer().shownMark && h.viewer().hiddenMark);
  const engine::Image &check = *h.viewer().shownMark, &cross = *h.viewer().hiddenMark;
  // Equal pixel counts are required first because the comparison below reads four values per pixel
  // from both images, using the check's size for each. A smaller cross would be read past its end.
  ASSERT_EQ(check.width() * check.height(), cross.width() * cross.height());
  EXPECT_FALSE(
      std::equal(check.data(), check.data() + 4 * check.width() * check.height(), cross.data()));
  for (const Case& c : cases) {
    h.Click(c.button);
    for (const Case& other : cases) {
      // Both loops take references into the same array, so comparing addresses tells whether this
      // is the clicked row.
      const bool flipped = &other == &c;
      EXPECT_EQ((h.character().*other.part)->activeSelf(), !flipped) << c.button;
      EXPECT_EQ((h.viewer().*other.image)->color, flipped ? kRed : kGreen) << c.button;
      EXPECT_EQ(h.Checked(other.button), !flipped) << c.button << " " << other.button;
    }
    // The second click shows the part again, so each round starts with all six shown.
    h.Click(c.button);
  }
}

TEST(BodyPartsViewer, TintsFollowEachPartsOwnFlagWhenOpened) {
  ViewerHarness h;
  // Hidden before the viewer opens and without its button, so the red tint can only come from
  // reading the flag on opening.
  h.character().leftLeg->SetActive(false);
  h.Open();
  EXPECT_EQ(h.viewer().leftLeg->color, kRed);
  EXPECT_EQ(h.viewer().rightLeg->color, kGreen);
  EXPECT_FALSE(h.Checked("buttonToggleLeftLeg"));
  EXPECT_TRUE(h.Checked("buttonToggleRightLeg"));
  // A part is shown by its own flag even while the whole character above it is hidden.
  h.character().gameObject().SetActive(false);
  EXPECT_EQ(app::BodyPartsViewer::GetColor(h.character().head), kGreen);
  EXPECT_EQ(app::BodyPartsViewer::GetColor(h.character().leftLeg), kRed);
}

TEST(BodyPartsViewer, OkClicksAndClosesTheScreen) {
  ViewerHarness h;
  h.Open();
  const int before = h.clicks();
  h.Click("buttonOk");
  EXPECT_FALSE(h.viewer().gameObject().activeSelf());
  EXPECT_TRUE(h.sceneRoot().screens().empty());
  EXPECT_TRUE(h.ctrl().AllowAction());
  EXPECT_EQ(h.clicks(), before + 1);
}

TEST(BodyPartsViewer, TheScreenBlocksTheToolsAndLaysOutAFigureInBothOrientations) {
  for (glm::ivec2 window : {glm::ivec2(960, 720), glm::ivec2(720, 1280)}) {
    ViewerHarness h(window);
    h.Open();
    // Edges count as inside: a widget flush with the panel's border passes.
    const auto in = [](const engine::ui::Rect& outer, const engine::ui::Rect& r) {
      return r.x >= outer.x && r.y >= outer.y && r.x + r.width <= outer.x + outer.width &&
             r.y + r.height <= outer.y + outer.height;
    };
    const engine::ui::Rect win{0, 0, float(window.x), float(window.y)};
    EXPECT_EQ(h.RectOf("Backdrop"), win);
    const engine::ui::Rect panel = h.RectOf("Panel");
    EXPECT_TRUE(in(win, panel)) << window.x;
    EXPECT_NEAR(panel.x + panel.width / 2, window.x / 2.0f, 1.0f);
    EXPECT_NEAR(panel.y + panel.height / 2, window.y / 2.0f, 1.0f);
    for (const char* b :
         {"buttonToggleHead", "buttonToggleBody", "buttonToggleLeftArm", "buttonToggleRightArm",
          "buttonToggleLeftLeg", "buttonToggleRightLeg", "buttonOk"})
      EXPECT_TRUE(in(panel, h.RectOf(b))) << b;
    const auto head = h.RectOf("buttonToggleHead"), body = h.RectOf("buttonToggleBody");
    const auto left = h.RectOf("buttonToggleLeftArm"), right = h.RectOf("buttonToggleRightArm");
    const auto leftLeg = h.RectOf("buttonToggleLeftLeg"),
               rightLeg = h.RectOf("buttonToggleRightLeg");
    // Screen y grows downward, so the head's lower edge must not pass the body's upper one. These
    // checks let neighbours touch but not overlap.
    EXPECT_LE(head.y + head.height, body.y);
    // Facing the user: the character's right side on the viewer's left.
    EXPECT_LE(right.x + right.width, body.x);
    EXPECT_GE(left.x, body.x + body.width);
    EXPECT_GE(leftLeg.y, body.y + body.height);
    EXPECT_LE(rightLeg.x + rightLeg.width, leftLeg.x);
    EXPECT_LE(body.y + body.height, h.RectOf("buttonOk").y);
    // Anywhere over the screen is over the interface: the model below cannot be touched.
    EXPECT_TRUE(h.OverInterface({5, 5}));
  }
}

TEST(BodyPartsVisibility, AHiddenPartLetsTheToolsReachWhatItCovered) {
  ToolHarness h;
  h.UseTool(h.ctrl().pencil);
  h.Paint(kInk);
  GameObject* arm = h.character().rightArm;
  // Climbs from the cell's face through its parents until it meets the arm or the root. A miss
  // gives null, which is not the arm.
  const auto partOf = [&](app::Pixel* p) {
    GameObject* go = p ? &p->parent->gameObject() : nullptr;
    while (go && go != arm && go->transform().parent())
      go = &go->transform().parent()->gameObject();
    return go == arm;
  };
  // A point over the arm where, with the arm gone, another part's cell lies behind it.
  glm::vec2 found{-1, -1};
  // Tries every fourth pixel and stops at the first match; the negative x of the start value means
  // nothing has been found yet.
  for (float y = 200; y < 560 && found.x < 0; y += 4)
    for (float x = 300; x < 660 && found.x < 0; x += 4) {
      if (!partOf(h.HitAt({x, y}))) continue;
      // The arm is hidden only for this one probe and shown again at once, since the next point
      // must be tested against a visible arm.
      arm->SetActive(false);
      app::Pixel* behind = h.HitAt({x, y});
      arm->SetActive(true);
      if (behind) found = {x, y};
    }
  ASSERT_GE(found.x, 0) << "the arm covers nothing from this view";
  // Taken while the arm still shows, because a hidden arm's cell could not be found by a hit.
  app::Pixel* armCell = h.HitAt(found);
  const Color armColour = armCell->GetColor();
  arm->SetActive(false);
  app::Pixel* behind = h.HitAt(found);
  h.Tap(found);
  EXPECT_EQ(behind->GetColor(), kInk);
  EXPECT_EQ(armCell->GetColor(), armColour);  // a hidden cell cannot be painted
  arm->SetActive(true);
  // A second ink proves that the arm's new colour comes from this tap.
  h.Paint(testing_app::kInk2);
  h.Tap(found);
  EXPECT_EQ(armCell->GetColor(), testing_app::kInk2);
}

TEST(ClothingLayer, HiddenAfterStartWithItsGridsBuiltFromTheSkin) {
  ToolHarness h;
  app::Character& c = h.character();
  EXPECT_FALSE(h.ctrl().clothing->clothingOn);
  std::size_t clothingFaces = 0;
  for (app::BodyPart* bp : c.bodyParts) {
    if (!bp->isClothing) continue;
    ++clothingFaces;
    // Asks the whole hierarchy, since a face may be hidden by a parent's flag and not its own.
    EXPECT_FALSE(bp->gameObject().activeInHierarchy()) << bp->gameObject().name();
    ASSERT_TRUE(bp->HasPixelsData()) << bp->gameObject().name();
    // Document rows run opposite to the skin's: with skinY 20, j = 0 reads row 43. A reversed face
    // also flips its own rows, so at height 12 j = 0 is compared with grid row 11.
    for (int i = 0; i < bp->width; ++i)
      for (int j = 0; j < bp->height; ++j)
        EXPECT_EQ(bp->GetPixelColor(i, bp->reversedPixel ? bp->height - 1 - j : j),
                  c.document().Get(bp->skinX + i, 63 - (bp->skinY + j)));
  }
  EXPECT_EQ(clothingFaces, 36u);
}

TEST(ClothingLayer, EachToggleFlipsAllSixClothObjects) {
  ToolHarness h;
  app::Character& c = h.character();
  GameObject* cloths[] = {c.headCloth,     c.bodyCloth,    c.leftArmCloth,
                          c.rightArmCloth, c.leftLegCloth, c.rightLegCloth};
  // The head's cloth is now on while clothingOn is still false. The first toggle must show all
  // six; flipping each object's own flag would hide the head's.
  c.headCloth->SetActive(true);  // a mixed state is overwritten whole
  for (bool shown : {true, false, true}) {
    h.ctrl().clothing->ToggleClothing();
    EXPECT_EQ(h.ctrl().clothing->clothingOn, shown);
    for (GameObject* cloth : cloths) EXPECT_EQ(cloth->activeSelf(), shown) << cloth->name();
  }
}

TEST(ClothingLayer, WhileShownItsCellsTakeTheHitsInFrontOfTheBase) {
  ToolHarness h;
  app::BodyPart& body = h.Face("Body.front");
  const glm::vec2 p = h.At(body, 4, 6);
  h.ctrl().clothing->ToggleClothing();
  app::Pixel* hit = h.HitAt(p);
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->isClothing);
  // Hits go by the cell being there, not by its colour, so a fully transparent clothing cell still
  // covers the base.
  hit->ChangeColor({0, 0, 0, 0});  // undrawn, still in front
  EXPECT_EQ(h.HitAt(p), hit);
  h.ctrl().clothing->ToggleClothing();
  EXPECT_EQ(h.HitAt(p), body.GetPixel(4, 6));
}
