// The toolbar's keyboard shortcuts: which key stands for which button, that a key does what
// its button does (through the same handler, gate and sound included), that every tool
// button's tooltip names its key, and the times when keys are left alone: a text field with
// the keyboard, the welcome panel up, any screen over the editor (every key of the command
// table, against the tool, the history and the camera), also one that a key of the same
// frame opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/Commands.h"
#include "app/commands/KeyboardShortcuts.h"
#include "app/core/RootView.h"
#include "app/history/UndoRedoController.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/screens/bodyparts/BodyPartsViewer.h"
#include "app/screens/colors/ColorGridCanvas.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/visibility/ClothingController.h"
#include "engine/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiFactory.h"
#include "support/ToolbarTestHarness.h"

using app::MasterCanvas;
using engine::Key;
using engine::KeyMods;
using testing_app::ToolbarHarness;

TEST(ToolbarShortcuts, KeysStandForTheirButtons) {
  using app::CommandId;
  // The fields run ctrl, shift, alt, and the braces written directly in the table below follow the
  // same order.
  const KeyMods none{}, ctrl{true, false, false}, ctrlShift{true, true, false},
      shift{false, true, false}, alt{false, false, true};
  struct Case {
    Key key;
    KeyMods mods;
    const app::CommandInfo* command;
  };
  auto of = [](CommandId id) { return app::Commands::Find(id); };
  // Shift alone makes no difference to a letter (Shift+P is still the pencil), but beside Ctrl it
  // does: Ctrl+Shift+Z is redo, while Ctrl+Shift+S is nothing although Ctrl+S saves. In both cases
  // with Alt the key has no command.
  const Case cases[] = {
      {Key::Z, ctrl, of(CommandId::Undo)},
      {Key::Y, ctrl, of(CommandId::Redo)},
      {Key::Z, ctrlShift, of(CommandId::Redo)},
      {Key::R, none, of(CommandId::Rotate)},
      {Key::P, none, of(CommandId::Pencil)},
      {Key::B, none, of(CommandId::Bucket)},
      {Key::I, none, of(CommandId::Dropper)},
      {Key::E, none, of(CommandId::Eraser)},
      {Key::C, none, of(CommandId::Color)},
      {Key::N, none, of(CommandId::New)},
      {Key::S, ctrl, of(CommandId::Save)},
      {Key::S, none, of(CommandId::Shade)},  // a plain S; Ctrl+S stays the save
      {Key::S, shift, of(CommandId::Shade)},
      {Key::P, shift, of(CommandId::Pencil)},
      {Key::Equals, shift, of(CommandId::ZoomIn)},  // '+' on most layouts
      {Key::Equals, none, of(CommandId::ZoomIn)},
      {Key::Plus, none, of(CommandId::ZoomIn)},
      {Key::KeypadPlus, none, of(CommandId::ZoomIn)},
      {Key::Minus, none, of(CommandId::ZoomOut)},
      {Key::KeypadMinus, none, of(CommandId::ZoomOut)},
      // No shortcut:
      {Key::Z, none, nullptr},
      {Key::Y, ctrlShift, nullptr},
      {Key::P, ctrl, nullptr},
      {Key::P, alt, nullptr},
      {Key::Z, {true, false, true}, nullptr},
      {Key::X, none, of(CommandId::Mirror)},
      {Key::X, ctrl, nullptr},
      {Key::S, ctrlShift, nullptr},
  };
  // Pointers are compared, so CommandFor has to return the very entry that Commands::Find gives,
  // not an equal copy of it.
  for (const Case& c : cases)
    EXPECT_EQ(app::KeyboardShortcuts::CommandFor({c.key, c.mods}), c.command)
        << static_cast<int>(c.key) << " ctrl " << c.mods.ctrl << " shift " << c.mods.shift
        << " alt " << c.mods.alt;
}

TEST(ToolbarShortcuts, EveryToolTooltipNamesTheKeyThatSelectsThatTool) {
  ToolbarHarness h;
  const MasterCanvas& t = h.toolbar();
  using C = app::CommandId;
  // Each id differs from the one before it, so a key that did nothing would leave the ring on the
  // wrong button. Rotate is ringed at the start and therefore does not come first; the pencil at
  // the end shows that Rotate can be left again.
  for (C id : {C::Pencil, C::Bucket, C::Dropper, C::Eraser, C::Rotate, C::Pencil}) {
    app::CircleButton* button = t.Button(id);
    const std::string tip = button->gameObject().GetComponent<engine::ui::Button>()->tooltip;
    const auto open = tip.rfind('(');
    // The tooltip has to end in one character between brackets: in a text such as "Pencil (P)",
    // open is 7, the size is 10 and the key is at index 8. The test stops here otherwise, because
    // the lines below index from open.
    ASSERT_TRUE(open != std::string::npos && tip.size() == open + 3 && tip.back() == ')') << tip;
    const int clicks = h.clicks();
    // The cast relies on a letter's Key value being the code of the character shown in the
    // tooltip. Press and release both come before the frame, which still has to act on the press.
    h.backend.KeyPress(static_cast<Key>(tip[open + 1]));
    h.backend.KeyRelease(static_cast<Key>(tip[open + 1]));
    h.Frames(1);
    EXPECT_EQ(h.RingedButton(), button) << tip;
    // Exactly one more click catches a silent key as well as one that is handled twice.
    EXPECT_EQ(h.clicks(), clicks + 1) << tip;
  }
}

TEST(ToolbarShortcuts, KeysGoThroughTheGateLikeTheButtons) {
  ToolbarHarness h;
  platform::FakeInterstitial& advert = h.LoadInterstitial();
  h.backend.KeyPress(Key::P);
  h.Frames(1);
  EXPECT_EQ(advert.showCount, 1);
  // The frame has run, yet the ring is still on the starting tool: the gate holds the pencil's
  // action back while the advert is up.
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate));
  advert.RaiseClosed();
  // No frame runs after RaiseClosed, so closing the advert has to carry out the held action
  // itself.
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Pencil));

  const float distance = h.ctrl().camera->distance;
  h.backend.KeyPress(Key::Minus);
  h.Frames(1);
  EXPECT_FLOAT_EQ(h.ctrl().camera->distance, distance + 1.0f);
  EXPECT_EQ(advert.showCount, 1) << "zoom is not gated";
}

TEST(ToolbarShortcuts, KeysAreLeftAloneWhileSomethingElseHasThem) {
  // Each block below builds its own harness, so the ring starts on Rotate and an ignored P leaves
  // it there.
  auto pressP = [](ToolbarHarness& h) {
    h.backend.KeyPress(Key::P);
    h.backend.KeyRelease(Key::P);
    h.Frames(1);
  };
  {
    ToolbarHarness h(false);  // the welcome panel is up
    pressP(h);
    EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate)) << "welcome panel";
  }
  {
    ToolbarHarness h;
    engine::GameObject& canvas = engine::ui::CreateCanvas(h.world, "TestCanvas", 50);
    engine::GameObject& field = engine::ui::CreateInputField(h.world, canvas, "TestField", "");
    h.Frames(1);
    h.events.SetFocus(field.GetComponent<engine::ui::InputField>());
    pressP(h);
    EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate)) << "typing in a field";
    // With the focus cleared the same key selects the pencil, which shows that the focus held it
    // back and not the added canvas or field.
    h.events.SetFocus(nullptr);
    pressP(h);
    EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Pencil));
  }
  {
    ToolbarHarness h;
    h.sceneRoot().screens().Open(h.sceneRoot().view->colorPickerNew->gameObject());
    pressP(h);
    EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate)) << "modal screen";
  }
}

namespace {

// What a shortcut could change behind a screen: the tool, the history and two cells, the
// camera, the clothing layer, the click sound, and which screens are up.
struct EditorState {
  app::CircleButton* ringed;
  engine::GameObject* tool;
  std::size_t undoSteps, redoSteps;
  // The cells (2, 5) and (5, 5). The fixture undoes only the second stroke, so a further undo
  // would show in first and a redo in second.
  engine::Color first, second;
  float distance;
  bool clothing;
  int clicks;
  // Two views of the same state: the open list kept by screens(), and each object's own active
  // flag. A screen switched on without going through the list would show only in the flags.
  std::vector<engine::GameObject*> screens;
  std::vector<bool> shown;

  // Pointers are compared by identity and distance exactly, with no tolerance, since an untouched
  // editor must not drift at all. A member added to the struct is compared automatically.
  bool operator==(const EditorState&) const = default;
};

struct CoveredEditor : ToolbarHarness {
  // Two strokes with the pencil and one of them undone, so that both undo and redo would
  // change something.
  CoveredEditor() {
    Click("buttonPencil");
    for (app::BodyPart* bp : character().bodyParts)
      if (bp->gameObject().name() == "Body.front") body = bp;
    Tap(CellOnScreen(2, 5));
    Tap(CellOnScreen(5, 5));
    // Two strokes and one undo leave one step on each stack.
    Click("buttonUndo");
  }
  glm::vec2 CellOnScreen(int i, int j) {
    // The point is worked out from the camera as it stands at the call, so it goes stale once the
    // camera or the model moves.
    const glm::vec3 s =
        world.mainCamera()->WorldToScreenPoint(body->GetPixel(i, j)->transform().position());
    return {s.x, s.y};
  }
  std::vector<engine::GameObject*> Screens() {
    const app::RootView& v = *sceneRoot().view;
    // State() records the flags in this order and the test below picks its screen by index, with a
    // loop bound of 4 that has to grow with this list.
    return {&v.colorGridCanvas->gameObject(), &v.colorOptionCanvas->gameObject(),
            &v.colorPickerNew->gameObject(), &v.bodyPartsViewer->gameObject()};
  }
  EditorState State() {
    const app::UndoRedoController& history = *ctrl().undoRedo;
    std::vector<bool> shown;
    for (engine::GameObject* s : Screens()) shown.push_back(s->activeSelf());
    // The values are matched to EditorState's members by position, so both orders must change
    // together.
    return {RingedButton(),
            ActiveTool(),
            history.leftStack.size(),
            history.rightStack.size(),
            body->GetPixelColor(2, 5),
            body->GetPixelColor(5, 5),
            ctrl().camera->distance,
            ctrl().clothing->clothingOn,
            clicks(),
            sceneRoot().screens().open(),
            shown};
  }
  void PressEveryCommandKey() {
    // Walking the command table itself means that a new binding is covered without touching this
    // test. Each key gets a frame of its own and is released before it, so none is still held when
    // the next one comes.
    for (const app::CommandInfo& c : app::Commands::All())
      for (const app::KeyBinding& k : c.keys) {
        backend.KeyPress(k.key, {k.ctrl, k.shift, false});
        backend.KeyRelease(k.key);
        Frames(1);
      }
  }

  app::BodyPart* body = nullptr;
};

}  // namespace

TEST(ToolbarShortcuts, NoKeyReachesTheEditorBehindAnOpenScreen) {
  for (int screen = 0; screen < 4; ++screen) {
    CoveredEditor h;
    ASSERT_NE(h.body, nullptr);
    ASSERT_EQ(h.ctrl().undoRedo->rightStack.size(), 1u) << "a redo to take";
    engine::GameObject& covering = *h.Screens()[static_cast<std::size_t>(screen)];
    h.sceneRoot().screens().Open(covering);
    // Taken after Open, so that the covering screen is already part of the state to compare with.
    const EditorState before = h.State();
    h.PressEveryCommandKey();
    EXPECT_TRUE(h.State() == before) << covering.name();

    // Closed again, the keys are back.
    h.sceneRoot().screens().Close(covering);
    // Both keys fall in one frame. Ctrl+Z moves the remaining undo step across, taking rightStack
    // from 1 to 2, and R moves the ring off the pencil that the fixture chose.
    h.backend.KeyPress(Key::Z, {true, false, false});
    h.backend.KeyPress(Key::R);
    h.Frames(1);
    EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate)) << covering.name();
    EXPECT_EQ(h.ctrl().undoRedo->rightStack.size(), 2u) << covering.name();
  }
}

TEST(ToolbarShortcuts, AKeyThatOpensAScreenPutsTheFrameRestOutOfReach) {
  ToolbarHarness h;
  engine::GameObject& options = h.sceneRoot().view->colorOptionCanvas->gameObject();
  // The order matters: C opens the options screen first, and P has to be refused later in that
  // same frame.
  h.backend.KeyPress(Key::C);
  h.backend.KeyPress(Key::P);
  h.Frames(1);
  ASSERT_TRUE(options.activeSelf());
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate));
  // The one click is C's; a P that got through would make it two.
  EXPECT_EQ(h.clicks(), 1);
}
