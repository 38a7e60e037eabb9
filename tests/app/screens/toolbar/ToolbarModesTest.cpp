// The toolbar in the whole editor, clicked through the real widgets: the start in rotate
// mode, the five tool buttons (one controller on, one ring shown, the click sound), the advert
// gate in front of the gated buttons, the ungated view and history buttons, and the colour
// button's tint.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/diagnostics/UiMapWriter.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/screens/bodyparts/BodyPartsViewer.h"
#include "app/screens/colors/ColorController.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/tools/ToolPointer.h"
#include "app/visibility/ClothingController.h"
#include "engine/Camera.h"
#include "support/ToolbarTestHarness.h"

using engine::Color;
using testing_app::ToolbarHarness;

namespace {

// A tool button and the controller it turns on.
struct ToolCase {
  // The widget's name, used both to click it and to label failures, so a failing loop round tells
  // which tool it was.
  const char* button;
  app::CommandId command;
  // Takes the controller tree as an argument because each test builds its own scene: the constants
  // below exist before any harness and can hold no controller pointer.
  engine::Component* (*controller)(app::RootController&);
};
const ToolCase kPencil{"buttonPencil", app::CommandId::Pencil,
                       [](app::RootController& c) -> engine::Component* { return c.pencil; }};
const ToolCase kBucket{"buttonBucket", app::CommandId::Bucket,
                       [](app::RootController& c) -> engine::Component* { return c.bucket; }};
const ToolCase kDropper{"buttonDropper", app::CommandId::Dropper,
                        [](app::RootController& c) -> engine::Component* { return c.dropper; }};
const ToolCase kEraser{"buttonEraser", app::CommandId::Eraser,
                       [](app::RootController& c) -> engine::Component* { return c.eraser; }};
// This lambda has no written return type, so the cast supplies it: the deduced type must be
// exactly engine::Component* for the lambda to convert to the function pointer. The shade tool is
// looked up by its name, not read from a field.
const ToolCase kShade{"buttonShade", app::CommandId::Shade, [](app::RootController& c) {
                        return static_cast<engine::Component*>(c.tools->FindTool("shade"));
                      }};
// Rotate mode is the camera controller being on, the same object whose distance the zoom buttons
// change.
const ToolCase kRotate{"buttonRotate", app::CommandId::Rotate,
                       [](app::RootController& c) -> engine::Component* { return c.camera; }};

// Checks both sides of a mode at once: the game object of the active controller and the button
// wearing the ring. Both are compared by address, so a test fails if the two ever disagree about
// the selected tool.
void ExpectMode(ToolbarHarness& h, const ToolCase& tool) {
  EXPECT_EQ(h.ActiveTool(), &tool.controller(h.ctrl())->gameObject()) << tool.button;
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(tool.command)) << tool.button;
}

}  // namespace

TEST(ToolbarModes, StartsInRotateModeWithOneControllerOnAndOneRing) {
  ToolbarHarness h;
  ExpectMode(h, kRotate);
  // The ringed buttons are exactly the tool entries' of the command table.
  std::vector<app::CommandId> tools;
  // Collected in table order, and the comparison below is ordered too, so moving a tool entry in
  // the command table fails this test as surely as adding one.
  for (const app::MasterCanvas::CommandButton& b : h.toolbar().buttons)
    if (b.command->tool) tools.push_back(b.command->id);
  using C = app::CommandId;
  EXPECT_EQ(tools,
            (std::vector<C>{C::Rotate, C::Pencil, C::Bucket, C::Dropper, C::Eraser, C::Shade}));
}

TEST(ToolbarModes, EachToolButtonSelectsItsToolWithTheClickSound) {
  ToolbarHarness h;
  // Every tool in turn, then the selected one again: it stays selected (and still clicks).
  for (const ToolCase& tool :
       {kPencil, kBucket, kDropper, kEraser, kShade, kRotate, kBucket, kBucket}) {
    // Read anew in each round, so the check below measures this click alone, including the second
    // click on the bucket, which changes no mode.
    const int clicks = h.clicks();
    h.Click(tool.button);
    ExpectMode(h, tool);
    EXPECT_EQ(h.clicks(), clicks + 1) << tool.button;
  }
}

TEST(ToolbarModes, ADueInterstitialComesFirstAndThePencilWhenTheAdvertEnds) {
  // Either way of ending the advert must release the pencil. Each round needs a fresh harness: in
  // a shared one the second round would fall within the pacing time of the first advert, and the
  // pencil would come at once.
  for (bool byClick : {false, true}) {
    ToolbarHarness h;
    platform::FakeInterstitial& advert = h.LoadInterstitial();
    h.Click("buttonPencil");
    EXPECT_EQ(advert.showCount, 1);
    ExpectMode(h, kRotate);
    EXPECT_EQ(h.clicks(), 0) << "the sound comes with the follow-up";
    byClick ? advert.RaiseClicked() : advert.RaiseClosed();
    ExpectMode(h, kPencil);
    EXPECT_EQ(h.clicks(), 1);

    // Within 240 s of that advert the next tool comes at once.
    h.Click("buttonEraser");
    ExpectMode(h, kEraser);
    EXPECT_EQ(advert.showCount, 1);
  }
}

// A toggle is what shows a repeated run: selecting a pencil twice looks the same as once, but
// running this action twice would put the clothing back to where it started.
TEST(ToolbarModes, ClothingTogglesOnceAndOnlyAfterTheAdvert) {
  ToolbarHarness h;
  platform::FakeInterstitial& advert = h.LoadInterstitial();
  app::ClothingController& clothing = *h.ctrl().clothing;
  const bool before = clothing.clothingOn;
  h.Click("buttonClothing");
  EXPECT_EQ(clothing.clothingOn, before);
  advert.RaiseClicked();
  EXPECT_EQ(clothing.clothingOn, !before);
  advert.RaiseClosed();  // the same advert: not toggled back
  EXPECT_EQ(clothing.clothingOn, !before);
  EXPECT_EQ(h.clicks(), 1);
}

TEST(ToolbarModes, TheClothingButtonShowsItsStateAsTheToolButtonsShowTheirs) {
  ToolbarHarness h;
  // What the UI map says of each ringed button: whether its ring shows.
  const auto checked = [&h] {
    std::map<std::string, bool> out;
    // Built again on every call, so each check reads the state of that moment. Widgets without a
    // "checked" entry are left out, so comparing whole maps also pins down which buttons have a
    // ring at all.
    const nlohmann::json map = app::UiMapWriter::Build(h.world);
    for (const auto& w : map["widgets"])
      if (w.contains("checked")) out[w["name"]] = w["checked"];
    return out;
  };
  // The six tools share one ring, at first on rotate; mirror, texture view and clothing each have
  // their own, independent of the tool.
  const std::map<std::string, bool> start = {{"buttonRotate", true},   {"buttonPencil", false},
                                             {"buttonBucket", false},  {"buttonDropper", false},
                                             {"buttonEraser", false},  {"buttonShade", false},
                                             {"buttonMirror", false},  {"buttonTextureView", false},
                                             {"buttonClothing", false}};
  EXPECT_EQ(checked(), start);
  h.Click("buttonClothing");
  ASSERT_TRUE(h.ctrl().clothing->clothingOn);
  std::map<std::string, bool> on = start;
  on["buttonClothing"] = true;
  EXPECT_EQ(checked(), on);
  // Changing the tool moves the ring from rotate to pencil and must leave the clothing entry true.
  h.Click("buttonPencil");
  on["buttonRotate"] = false;
  on["buttonPencil"] = true;
  EXPECT_EQ(checked(), on) << "the clothing ring is not a tool's";
  h.Click("buttonClothing");
  EXPECT_FALSE(h.ctrl().clothing->clothingOn);
  EXPECT_FALSE(checked()["buttonClothing"]);
}

TEST(ToolbarModes, ColourAndBodyButtonsOpenTheirScreens) {
  ToolbarHarness h;
  engine::GameObject& options = h.sceneRoot().view->colorOptionCanvas->gameObject();
  ASSERT_FALSE(options.activeSelf());
  h.Click("buttonColor");
  EXPECT_TRUE(options.activeSelf());
  EXPECT_EQ(h.clicks(), 1);
  // Hidden directly, not through a widget, so the click count stays at 1 and the body button is
  // tried with the colour options closed again.
  options.SetActive(false);

  engine::GameObject& viewer = h.sceneRoot().view->bodyPartsViewer->gameObject();
  ASSERT_FALSE(viewer.activeSelf());
  h.Click("buttonBody");
  EXPECT_TRUE(viewer.activeSelf());
  EXPECT_EQ(h.clicks(), 2);
}

TEST(ToolbarModes, ZoomButtonsActAtOnceEvenWithAnAdvertDue) {
  ToolbarHarness h;
  platform::FakeInterstitial& advert = h.LoadInterstitial();
  app::CameraController& camera = *h.ctrl().camera;
  const float start = camera.distance;
  h.Click("buttonZoomIn");
  EXPECT_FLOAT_EQ(camera.distance, start - 1.0f);
  h.Click("buttonZoomOut");
  // Two steps out after one in: from a distance d the camera goes to d - 1, then d, then d + 1, so
  // both directions are seen to move by 1.
  h.Click("buttonZoomOut");
  EXPECT_FLOAT_EQ(camera.distance, start + 1.0f);
  // The loaded advert is still unshown, although a gated button would have brought it up here.
  EXPECT_EQ(advert.showCount, 0);
  EXPECT_EQ(h.clicks(), 3);
}

TEST(ToolbarModes, UndoAndRedoButtonsTakeBackAndRestoreAStroke) {
  ToolbarHarness h;
  // No interstitial is loaded in this harness, so the pencil is selected at once and the tap below
  // draws.
  h.Click("buttonPencil");
  app::BodyPart* body = nullptr;
  for (app::BodyPart* bp : h.character().bodyParts)
    if (bp->gameObject().name() == "Body.front") body = bp;
  ASSERT_NE(body, nullptr);
  // Projects the cell's world position through the main camera to find where on the screen to tap.
  const glm::vec3 s =
      h.world.mainCamera()->WorldToScreenPoint(body->GetPixel(3, 5)->transform().position());
  const glm::vec2 p(s.x, s.y);
  // The tap paints whatever cell its ray meets, so first make sure that nothing lies in front of
  // this one; otherwise the colour checks would look at the wrong cell.
  ASSERT_EQ(app::CastForCell(h.world, app::CellRay(h.world, p)), body->GetPixel(3, 5));
  const Color original = body->GetPixelColor(3, 5);
  const Color ink = h.sceneRoot().colors().current();
  // With equal colours the stroke, the undo and the redo would all leave the cell looking the same
  // and prove nothing.
  ASSERT_NE(original, ink);

  h.Tap(p);
  EXPECT_EQ(body->GetPixelColor(3, 5), ink);
  // Taken after the pencil click, so the two sounds counted at the end are those of undo and redo.
  const int clicks = h.clicks();
  h.Click("buttonUndo");
  EXPECT_EQ(body->GetPixelColor(3, 5), original);
  h.Click("buttonRedo");
  EXPECT_EQ(body->GetPixelColor(3, 5), ink);
  EXPECT_EQ(h.clicks(), clicks + 2);
}

TEST(ToolbarModes, TheColourButtonShowsTheCurrentColourOnItsOwnImage) {
  ToolbarHarness h;
  engine::GameObject& button = h.toolbar().Button(app::CommandId::Color)->gameObject();
  auto* own = button.GetComponent<engine::ui::Image>();
  EXPECT_EQ(own->color, h.sceneRoot().colors().current()) << "tinted at start";
  // The button's own image is left out, since it is the one meant to change; the images below it
  // are recorded before the colour does.
  std::vector<Color> decorations;
  for (auto* image : button.GetComponentsInChildren<engine::ui::Image>(true))
    if (image != own) decorations.push_back(image->color);

  // Also while another screen is open.
  h.sceneRoot().view->colorPickerNew->gameObject().SetActive(true);
  const Color red{1.0f, 0.0f, 0.0f, 1.0f};
  // Set on the controller, with no frame run before the check: the tint has to follow the change
  // itself, not a later update of the toolbar.
  h.ctrl().color->UpdateCurrentColor(red);
  EXPECT_EQ(own->color, red);
  std::vector<Color> after;
  for (auto* image : button.GetComponentsInChildren<engine::ui::Image>(true))
    if (image != own) after.push_back(image->color);
  EXPECT_EQ(after, decorations) << "the rim and the badge keep their colours";
}
