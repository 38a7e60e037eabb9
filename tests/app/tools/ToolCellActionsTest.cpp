// The bucket, the eraser and the dropper through real pointer input, and what all four
// cell tools share: the action gate and the interface in front of the model.
#include <gtest/gtest.h>

#include "app/core/RootView.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "engine/Mesh.h"
#include "support/ToolTestHarness.h"

using engine::Color;
using testing_app::Cell;
using testing_app::kInk;
using testing_app::ToolHarness;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kClear{0, 0, 0, 0};

// Compares the number of cells holding exactly this colour with the size of the grid, so a single
// differing cell makes it false. For the body's front, all 8 x 12 = 96 cells have to match.
bool AllCellsAre(const app::BodyPart& face, Color c) {
  return ToolHarness::CellsOf(face, c).size() == static_cast<std::size_t>(face.width * face.height);
}

// Looks at the renderer switch alone, not at colour or alpha, and is true for a face without
// pixels. Every entry and its renderer must be non-null, as both are dereferenced unchecked.
bool AllDrawn(const app::BodyPart& face) {
  for (const app::Pixel* p : face.pixels)
    if (!p->myRenderer->enabled()) return false;
  return true;
}

}  // namespace

TEST(CellTools, NoToolActsWhileAModalScreenIsOpen) {
  ToolHarness h;
  // A modal screen of our own that blocks only through the gate, not through the interface.
  engine::GameObject& modal = h.world.CreateObject("TestModal");
  h.ctrl().newCharacterObject = &modal;
  h.Paint(kInk);
  app::BodyPart& body = h.Face("Body.front");
  const glm::vec2 p = h.At(body, 3, 3);
  const Color before = body.GetPixelColor(3, 3);
  // Naming the element type converts each tool pointer to engine::Component*, so one loop body can
  // serve all four.
  for (engine::Component* tool : std::initializer_list<engine::Component*>{
           h.ctrl().pencil, h.ctrl().bucket, h.ctrl().eraser, h.ctrl().dropper}) {
    h.UseTool(tool);
    h.Stroke({p, h.At(body, 4, 4)});
    EXPECT_EQ(h.CountOf(kInk), 0u);
    EXPECT_EQ(body.GetPixelColor(3, 3), before);
    EXPECT_EQ(h.sceneRoot().colors().current(), kInk);  // the dropper picked nothing
  }
  // The controller's pointer to the modal stays set; deactivating the object is enough to open the
  // gate. The tap below reuses point p, which shows that the strokes above were stopped by the
  // gate and not by a point that misses the face.
  modal.SetActive(false);
  h.UseTool(h.ctrl().bucket);
  h.Tap(p);
  EXPECT_TRUE(AllCellsAre(body, kInk));
}

TEST(CellTools, APressOverTheInterfaceActsFromTheFirstFrameOnTheModel) {
  ToolHarness h;
  app::BodyPart& body = h.Face("Body.front");
  struct Case {
    engine::Component* tool;
    // A plain function pointer, so the lambdas below cannot capture and get the harness and the
    // face as arguments.
    bool (*acted)(ToolHarness&, app::BodyPart&);
  };
  const Case cases[] = {
      {h.ctrl().bucket, [](ToolHarness&, app::BodyPart& f) { return AllCellsAre(f, kInk); }},
      {h.ctrl().eraser,
       [](ToolHarness&, app::BodyPart& f) { return f.GetPixelColor(2, 2) == kWhite; }},
      {h.ctrl().dropper,
       [](ToolHarness& t, app::BodyPart&) {
         return t.sceneRoot().colors().current() == Color{0.3f, 0.2f, 0.1f, 1.0f};
       }},
  };
  for (const Case& c : cases) {
    // The three cases share one harness, so colour and cell are reset on each pass. Cell (2, 2) is
    // then neither ink nor white, and the current colour is kInk, not the cell's, so each check
    // starts out false.
    h.Paint(kInk);
    body.GetPixel(2, 2)->ChangeColor({0.3f, 0.2f, 0.1f, 1.0f});
    h.UseTool(c.tool);
    h.Press(h.Blocker());
    EXPECT_FALSE(c.acted(h, body)) << c.tool->gameObject().name();
    h.MoveTo(h.At(body, 2, 2));
    EXPECT_TRUE(c.acted(h, body)) << c.tool->gameObject().name();
    // Ends the stroke, so that the next tool begins with a press of its own.
    h.Release(h.At(body, 2, 2));
  }
}

TEST(BucketTool, ATapFillsTheWholeFaceAndADragEveryFaceItCrosses) {
  ToolHarness h;
  h.UseTool(h.ctrl().bucket);
  h.Paint(kInk);
  app::BodyPart& body = h.Face("Body.front");
  h.Tap(h.At(body, 0, 0));
  EXPECT_TRUE(AllCellsAre(body, kInk));
  EXPECT_EQ(h.CountOf(kInk), 96u);  // 8 x 12, and no cell of any other face

  // A fresh harness, so that the ink counted below comes from the drag alone: 8 x 8 = 64 cells of
  // the head and 96 of the body.
  ToolHarness d;
  d.UseTool(d.ctrl().bucket);
  d.Paint(kInk);
  d.Stroke({d.At(d.Face("Head.front"), 4, 4), d.At(d.Face("Body.front"), 4, 6)});
  EXPECT_TRUE(AllCellsAre(d.Face("Head.front"), kInk));
  EXPECT_TRUE(AllCellsAre(d.Face("Body.front"), kInk));
  EXPECT_EQ(d.CountOf(kInk), 64u + 96u);
}

TEST(BucketTool, TheClothingFaceInFrontTakesTheFillWhileTheLayerIsShown) {
  ToolHarness h;
  h.ctrl().clothing->ToggleClothing();
  h.UseTool(h.ctrl().bucket);
  h.Paint(kInk);
  app::BodyPart& cloth = h.Face("BodyCloth.front");
  const glm::vec2 p = h.At(cloth, 4, 6);
  h.Tap(p);
  EXPECT_TRUE(AllCellsAre(cloth, kInk));
  EXPECT_TRUE(AllDrawn(cloth));  // opaque now, so it hides the base face behind it
  EXPECT_TRUE(h.CellsOf(h.Face("Body.front"), kInk).empty());
}

TEST(EraserTool, BaseCellsTurnWhiteAndClothingCellsClearButStillTakeHits) {
  ToolHarness h;
  h.UseTool(h.ctrl().eraser);
  app::BodyPart& body = h.Face("Body.front");
  h.Tap(h.At(body, 5, 5));
  EXPECT_EQ(body.GetPixelColor(5, 5), kWhite);
  EXPECT_TRUE(body.GetPixel(5, 5)->myRenderer->enabled());

  h.ctrl().clothing->ToggleClothing();
  app::BodyPart& cloth = h.Face("BodyCloth.front");
  // Gives the first pass a coloured cell to erase; the second pass taps the same cell when it is
  // already clear.
  cloth.GetPixel(2, 3)->ChangeColor(kInk);
  const glm::vec2 p = h.At(cloth, 2, 3);
  const Color base = body.GetPixelColor(2, 3);
  for (int k = 0; k < 2; ++k) {  // an erased clothing cell is still in front, and erasable
    h.Tap(p);
    EXPECT_EQ(cloth.GetPixelColor(2, 3), kClear);
    EXPECT_FALSE(cloth.GetPixel(2, 3)->myRenderer->enabled());
    // The hit test still finds the cell although its renderer is off, which keeps the second tap
    // from reaching the body behind.
    EXPECT_EQ(h.HitAt(p), cloth.GetPixel(2, 3));
  }
  EXPECT_EQ(body.GetPixelColor(2, 3), base);
}

TEST(DropperTool, PicksTheCellColourAndMakesFullyTransparentOpaqueBlack) {
  struct Case {
    Color cell, picked;
  };
  const Case cases[] = {
      {{0.2f, 0.4f, 0.6f, 1.0f}, {0.2f, 0.4f, 0.6f, 1.0f}},
      {{0.2f, 0.4f, 0.6f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},  // whatever r, g, b say
      {{0.2f, 0.4f, 0.6f, 0.5f}, {0.2f, 0.4f, 0.6f, 0.5f}},  // a partial alpha is kept
      {{0.2f, 0.4f, 0.6f, 0.001f}, {0.2f, 0.4f, 0.6f, 0.001f}},
      {kWhite, kWhite},  // an erased base cell
  };
  ToolHarness h;
  h.UseTool(h.ctrl().dropper);
  app::BodyPart& body = h.Face("Body.front");
  const glm::vec2 p = h.At(body, 1, 1);
  for (const Case& c : cases) {
    // Puts the current colour back to kInk, so a tap that picks nothing can't pass on the colour
    // left by the previous case.
    h.Paint(kInk);
    body.GetPixel(1, 1)->ChangeColor(c.cell);
    // Taken after the cell is recoloured, so the comparison at the end sees only what the tap
    // changed.
    const auto before = h.AllCells();
    h.Tap(p);
    EXPECT_EQ(h.sceneRoot().colors().current(), c.picked) << c.cell.a;
    // Without a picker these checks are skipped. Its channels are compared within 0.01, while the
    // current colour has to match exactly; the picker's alpha is not checked.
    if (app::ColorPickerNewCanvas* picker = h.sceneRoot().view->colorPickerNew) {
      EXPECT_NEAR(picker->currentColor.r, c.picked.r, 1e-2f);
      EXPECT_NEAR(picker->currentColor.g, c.picked.g, 1e-2f);
      EXPECT_NEAR(picker->currentColor.b, c.picked.b, 1e-2f);
    }
    EXPECT_EQ(h.AllCells(), before);  // it only reads
  }
  EXPECT_EQ(h.ctrl().dropper->gameObject().activeSelf(), true);  // stays the tool
}

TEST(DropperTool, DraggingFollowsThePointerAndTheLastHeldFrameDecides) {
  ToolHarness h;
  h.UseTool(h.ctrl().dropper);
  app::BodyPart& body = h.Face("Body.front");
  const Color a{0.1f, 0.2f, 0.3f, 1.0f}, b{0.7f, 0.6f, 0.5f, 1.0f};
  body.GetPixel(1, 1)->ChangeColor(a);
  body.GetPixel(6, 9)->ChangeColor(b);
  // The pick is checked while the pointer is still down, so it can't come from the release.
  h.Press(h.At(body, 1, 1));
  EXPECT_EQ(h.sceneRoot().colors().current(), a);
  h.MoveTo(h.At(body, 6, 9));
  EXPECT_EQ(h.sceneRoot().colors().current(), b);
  h.Release(h.Beside());  // the release itself picks nothing
  EXPECT_EQ(h.sceneRoot().colors().current(), b);
}
