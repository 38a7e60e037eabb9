// The toolbar's keyboard shortcuts: which key stands for which button, that a key does what
// its button does (through the same handler, gate and sound included), that every tool
// button's tooltip names its key, and the times when keys are left alone: a text field with
// the keyboard, the welcome panel up, a modal screen open.
#include <gtest/gtest.h>

#include <string>

#include "support/ToolbarTestHarness.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/commands/KeyboardShortcuts.h"
#include "app/core/RootView.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiFactory.h"

using app::MasterCanvas;
using engine::Key;
using engine::KeyMods;
using testing_app::ToolbarHarness;

TEST(ToolbarShortcuts, KeysStandForTheirButtons) {
  using H = app::KeyboardShortcuts::Handler;
  const KeyMods none{}, ctrl{true, false, false}, ctrlShift{true, true, false},
      shift{false, true, false}, alt{false, false, true};
  struct Case {
    Key key;
    KeyMods mods;
    H handler;
  };
  const Case cases[] = {
      {Key::Z, ctrl, &MasterCanvas::ClickButtonUndo},
      {Key::Y, ctrl, &MasterCanvas::ClickButtonRedo},
      {Key::Z, ctrlShift, &MasterCanvas::ClickButtonRedo},
      {Key::R, none, &MasterCanvas::ClickButtonRotate},
      {Key::P, none, &MasterCanvas::ClickButtonPencil},
      {Key::B, none, &MasterCanvas::ClickButtonBucket},
      {Key::I, none, &MasterCanvas::ClickButtonDropper},
      {Key::E, none, &MasterCanvas::ClickButtonEraser},
      {Key::C, none, &MasterCanvas::ClickButtonColor},
      {Key::P, shift, &MasterCanvas::ClickButtonPencil},
      {Key::Equals, shift, &MasterCanvas::ClickButtonZoomIn},  // '+' on most layouts
      {Key::Equals, none, &MasterCanvas::ClickButtonZoomIn},
      {Key::Plus, none, &MasterCanvas::ClickButtonZoomIn},
      {Key::KeypadPlus, none, &MasterCanvas::ClickButtonZoomIn},
      {Key::Minus, none, &MasterCanvas::ClickButtonZoomOut},
      {Key::KeypadMinus, none, &MasterCanvas::ClickButtonZoomOut},
      // No shortcut:
      {Key::Z, none, nullptr},
      {Key::Y, ctrlShift, nullptr},
      {Key::P, ctrl, nullptr},
      {Key::P, alt, nullptr},
      {Key::Z, {true, false, true}, nullptr},
      {Key::X, none, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::KeyboardShortcuts::HandlerFor({c.key, c.mods}), c.handler)
        << static_cast<int>(c.key) << " ctrl " << c.mods.ctrl << " shift " << c.mods.shift
        << " alt " << c.mods.alt;
}

TEST(ToolbarShortcuts, EveryToolTooltipNamesTheKeyThatSelectsThatTool) {
  ToolbarHarness h;
  const MasterCanvas& t = h.toolbar();
  for (app::CircleButton* button : {t.buttonPencil, t.buttonBucket, t.buttonDropper, t.buttonEraser,
                                    t.buttonRotate, t.buttonPencil}) {
    const std::string tip = button->gameObject().GetComponent<engine::ui::Button>()->tooltip;
    const auto open = tip.rfind('(');
    ASSERT_TRUE(open != std::string::npos && tip.size() == open + 3 && tip.back() == ')') << tip;
    const int clicks = h.clicks();
    h.backend.KeyPress(static_cast<Key>(tip[open + 1]));
    h.backend.KeyRelease(static_cast<Key>(tip[open + 1]));
    h.Frames(1);
    EXPECT_EQ(h.RingedButton(), button) << tip;
    EXPECT_EQ(h.clicks(), clicks + 1) << tip;
  }
}

TEST(ToolbarShortcuts, KeysGoThroughTheGateLikeTheButtons) {
  ToolbarHarness h;
  platform::FakeInterstitial& advert = h.LoadInterstitial();
  h.backend.KeyPress(Key::P);
  h.Frames(1);
  EXPECT_EQ(advert.showCount, 1);
  EXPECT_EQ(h.RingedButton(), h.toolbar().buttonRotate);
  advert.RaiseClosed();
  EXPECT_EQ(h.RingedButton(), h.toolbar().buttonPencil);

  const float distance = h.ctrl().camera->distance;
  h.backend.KeyPress(Key::Minus);
  h.Frames(1);
  EXPECT_FLOAT_EQ(h.ctrl().camera->distance, distance + 1.0f);
  EXPECT_EQ(advert.showCount, 1) << "zoom is not gated";
}

TEST(ToolbarShortcuts, KeysAreLeftAloneWhileSomethingElseHasThem) {
  auto pressP = [](ToolbarHarness& h) {
    h.backend.KeyPress(Key::P);
    h.backend.KeyRelease(Key::P);
    h.Frames(1);
  };
  {
    ToolbarHarness h(false);  // the welcome panel is up
    pressP(h);
    EXPECT_EQ(h.RingedButton(), h.toolbar().buttonRotate) << "welcome panel";
  }
  {
    ToolbarHarness h;
    engine::GameObject& canvas = engine::ui::CreateCanvas(h.world, "TestCanvas", 50);
    engine::GameObject& field = engine::ui::CreateInputField(h.world, canvas, "TestField", "");
    h.Frames(1);
    h.events.SetFocus(field.GetComponent<engine::ui::InputField>());
    pressP(h);
    EXPECT_EQ(h.RingedButton(), h.toolbar().buttonRotate) << "typing in a field";
    h.events.SetFocus(nullptr);
    pressP(h);
    EXPECT_EQ(h.RingedButton(), h.toolbar().buttonPencil);
  }
  {
    ToolbarHarness h;
    h.sceneRoot().view->colorPickerNew->gameObject().SetActive(true);
    pressP(h);
    EXPECT_EQ(h.RingedButton(), h.toolbar().buttonRotate) << "modal screen";
  }
}
