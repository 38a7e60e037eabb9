// The picker screen through its real widgets: the hex field as typed and pasted into (with
// text that must do no harm), the HSV control dragged, OK and Cancel after a drag, and the
// three colour screens laid out inside landscape, portrait and small windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/screens/colors/ColorController.h"
#include "app/screens/colors/ColorGridCanvas.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/services/SoundController.h"
#include "engine/ui/HsvColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "support/ToolTestHarness.h"

using engine::Color;
using testing_app::ToolHarness;

namespace {

Color Bytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
// 3B99D8, the colour the editor holds until a test confirms another with OK.
const Color kDefault = Bytes(59, 153, 216);

glm::vec2 Centre(const engine::ui::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
// Window point at parent-normalised (x, y) of an object's rect (y down).
glm::vec2 At(const engine::GameObject& go, float x, float y) {
  const engine::ui::Rect r = engine::ui::ScreenRectOf(go);
  return {r.x + x * r.width, r.y + y * r.height};
}

// Each test gets its own headless editor and reaches the picker through the scene, as the app
// wires it. The listener added here records each value the hex field reports, including those the
// picker causes by rewriting the field while a change is still being reported.
class PickerScreen : public ::testing::Test {
 protected:
  PickerScreen() {
    picker().colorInput->onValueChanged.AddListener(
        [this](const std::string& t) { fieldValues.push_back(t); });
  }
  app::ColorController& color() { return *h.ctrl().color; }
  app::ColorPickerNewCanvas& picker() { return *h.sceneRoot().view->colorPickerNew; }
  engine::ui::InputField& field() { return *picker().colorInput; }
  engine::GameObject& square() { return picker().colorPicker->saturationValueArea()->gameObject(); }
  engine::GameObject& bar() { return picker().colorPicker->hueBar()->gameObject(); }
  // Counts plays of the click sound since the harness was made, so a test can tell a button that
  // sounds from one that does not.
  int clicks() { return h.audio.PlayCount(h.ctrl().sound->clickSound); }

  void Open() {
    color().OpenColorPicker();
    h.Frames(1);
  }
  // Focuses the field by tapping it, then replaces its text with `text` as typed.
  void TypeOver(const std::string& text) {
    // The tap goes through the pointer like a user's, so this also fails if something covers the
    // field.
    h.Tap(Centre(engine::ui::ScreenRectOf(field().gameObject())));
    ASSERT_TRUE(field().isFocused());
    // Select all and Backspace get a frame of their own before the new text is typed. The record
    // is cleared after that frame, so it holds only what the typing caused.
    h.backend.KeyPress(engine::Key::A, {.ctrl = true});
    h.backend.KeyPress(engine::Key::Backspace);
    h.Frames(1);
    fieldValues.clear();
    h.backend.Type(text);
    h.Frames(1);
  }
  void Press(const engine::GameObject& screen, const char* name) {
    engine::GameObject* found = nullptr;
    const_cast<engine::GameObject&>(screen).VisitHierarchy(false, [&](engine::GameObject& go) {
      // The first object of that name wins. When there is none, the assertion below leaves only
      // this helper, before the null pointer is used; the calling test goes on with a failure
      // noted.
      if (!found && go.name() == name) found = &go;
    });
    ASSERT_NE(found, nullptr) << name;
    h.Tap(Centre(engine::ui::ScreenRectOf(*found)));
  }
  // Swatch, field, screen colour and control all show `c`.
  void ExpectScreenShows(const Color& c) {
    EXPECT_EQ(picker().currentColor, c);
    EXPECT_EQ(picker().colorImage->color, c);
    // The field holds rounded digits, so it is compared with the code written for `c`; a dragged
    // colour may lie between two byte values and could not be read back exactly.
    EXPECT_EQ(field().text(), app::ColorPickerNewCanvas::ColorToHex(c));
  }

  ToolHarness h;
  std::vector<std::string> fieldValues;
};

TEST_F(PickerScreen, PastingACodeWithAHashKeepsItsDigitsAppliesThemAndRewritesInUpperCase) {
  // Black first, so that the default colour expected at the end can only have come from the paste.
  picker().SyncOutsideColor({0, 0, 0, 1});
  Open();
  h.Tap(Centre(engine::ui::ScreenRectOf(field().gameObject())));
  h.backend.clipboard = "#3b99d8";
  h.backend.KeyPress(engine::Key::A, {.ctrl = true});
  h.backend.KeyPress(engine::Key::V, {.ctrl = true});
  // The key presses take effect in the next frame, so clearing here drops earlier values and keeps
  // all that the paste reports.
  fieldValues.clear();
  h.Frames(1);
  // Nested inside the paste's notification: the filtered digits, then the upper-case code.
  EXPECT_THAT(fieldValues, ::testing::UnorderedElementsAre("#3b99d8", "3b99d8", "3B99D8"));
  EXPECT_EQ(field().text(), "3B99D8");
  ExpectScreenShows(kDefault);
  // The HSV control is compared separately, since the helper reads only the screen's colour, the
  // swatch and the field.
  EXPECT_EQ(picker().colorPicker->color(), kDefault);
  // The pasted text had seven characters; with the hash gone the caret must stand after the sixth
  // digit, not past the end.
  EXPECT_EQ(field().caretPosition(), 6u);
  EXPECT_FALSE(picker().ignoreInputFieldChanged);
}

TEST_F(PickerScreen, TypingFiltersToHexDigitsAndOnlySixOfThemApply) {
  Open();
  const Color before = Bytes(0x10, 0x20, 0x30);
  picker().SyncOutsideColor(before);
  // The two blanks and the "g" are dropped, which leaves five digits, one too few to apply. The
  // colour set just before must therefore survive in both the screen and the control.
  TypeOver("12 34 5g");
  EXPECT_EQ(field().text(), "12345");
  EXPECT_EQ(field().caretPosition(), 5u);
  EXPECT_EQ(picker().currentColor, before);
  EXPECT_EQ(picker().colorPicker->color(), before);

  h.backend.Type("6");
  h.Frames(1);
  // The sixth digit completes 123456, that is 0x12, 0x34 and 0x56, or 18, 52 and 86.
  ExpectScreenShows(Bytes(18, 52, 86));
  EXPECT_EQ(picker().colorPicker->color(), Bytes(18, 52, 86));
  EXPECT_EQ(color().currentColor(), kDefault);  // the editor's colour waits for OK

  h.backend.Type("7");  // seven digits: left in the field, not applied
  h.Frames(1);
  EXPECT_EQ(field().text(), "1234567");
  EXPECT_EQ(picker().currentColor, Bytes(18, 52, 86));
}

TEST_F(PickerScreen, AnyTextTypedOrPastedLeavesOnlyHexDigitsAndNoHarm) {
  Open();
  struct Case {
    std::string text;
    std::string field;  // what is left in the field
    bool applies;
  };
  // Filtering and applying are separate rules. Fifty thousand sevens are all hex digits, so they
  // stay in the field, but they are not six and change no colour. Rows that apply all leave
  // 3B99D8, so one expected colour serves them.
  const Case cases[] = {
      {std::string(100000, 'x') + "12", "12", false},
      {std::string(50000, '7'), std::string(50000, '7'), false},
      {"\xC3\xA9"
       "3b\xE2\x80\x8B"
       "99d8\xF0\x9F\x8E\xA8",
       "3B99D8", true},  // é, ZWSP, emoji
      {"\xff\xfe"
       "12\x80"
       "34",
       "1234", false},  // broken UTF-8
      {"\x01\t3b\x7f"
       "99\x1b"
       "d8",
       "3B99D8", true},                                     // controls
      {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\x91", "", false},  // full-width ＡＢ１
  };
  for (const Case& c : cases) {
    // All rows share one screen, so it goes back to black each time. Otherwise the default colour
    // applied by the third row would still be there for the fourth, which must apply nothing, and
    // would let the fifth pass without applying anything.
    picker().SyncOutsideColor({0, 0, 0, 1});
    TypeOver(c.text);
    // A failure prints the expected length as its note, because the text itself can be 50000
    // characters long.
    EXPECT_EQ(field().text(), c.field) << c.field.size();
    const Color want = c.applies ? kDefault : Color{0, 0, 0, 1};
    EXPECT_EQ(picker().currentColor, want);
    EXPECT_FALSE(picker().ignoreInputFieldChanged);
    EXPECT_TRUE(h.sceneRoot().view->colorPickerNew->gameObject().activeSelf());
  }
}

TEST_F(PickerScreen, DraggingTheControlMovesTheScreenButTheEditorOnlyOnOk) {
  Open();
  // The drag starts at one point and ends at another, so the values checked below show that the
  // colour follows the pointer and does not stay where the press began.
  h.Press(At(square(), 0.2f, 0.3f));
  h.MoveTo(At(square(), 0.8f, 0.1f));
  h.Release(At(square(), 0.8f, 0.1f));
  const Color dragged = picker().colorPicker->color();
  EXPECT_NE(dragged, kDefault);
  ExpectScreenShows(dragged);
  EXPECT_EQ(color().currentColor(), kDefault);
  // The dragged colour has the default's hue and the pointer's saturation and value.
  const engine::ui::Hsv hsv = engine::ui::RgbToHsv(dragged);
  // Saturation grows to the right and value grows upwards while window y runs down, so the release
  // at (0.8, 0.1) gives saturation 0.8 and value 1 - 0.1 = 0.9.
  EXPECT_NEAR(hsv.h, engine::ui::RgbToHsv(kDefault).h, 1e-4f);
  EXPECT_NEAR(hsv.s, 0.8f, 1e-3f);
  EXPECT_NEAR(hsv.v, 0.9f, 1e-3f);

  h.Tap(At(bar(), 0.5f, 0.05f));  // towards red at the top of the hue bar
  const Color turned = picker().colorPicker->color();
  // The default has far more blue (216) than red (59), so red above blue proves that the hue
  // itself has turned.
  EXPECT_GT(turned.r, turned.b);
  ExpectScreenShows(turned);

  Press(picker().gameObject(), "buttonOk");
  EXPECT_EQ(color().currentColor(), turned);
  // OK plays no click sound here, unlike Cancel in the next test.
  EXPECT_EQ(clicks(), 0);
}

TEST_F(PickerScreen, CancelAfterADragKeepsTheEditorColourAndTheScreenTheDraggedOne) {
  Open();
  h.Tap(At(square(), 0.5f, 0.5f));
  const Color dragged = picker().currentColor;
  ASSERT_NE(dragged, kDefault);
  Press(picker().gameObject(), "buttonCancel");
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(color().currentColor(), kDefault);
  // Cancel discards the choice for the editor only. The picker keeps its own colour, so opening it
  // again must not bring the editor's colour back into the swatch, field or control.
  Open();
  ExpectScreenShows(dragged);
  EXPECT_EQ(picker().colorPicker->color(), dragged);
}

// Every screen's panel and widgets inside the window, each widget the first thing hit at its
// centre, and the backdrop taking the pointer beside the panel.
TEST(ColorScreenLayout, FitsLandscapePortraitAndSmallWindows) {
  const glm::ivec2 windows[] = {{960, 720}, {720, 1280}, {480, 360}};
  struct Screen {
    const char* name;
    std::vector<const char*> widgets;
  };
  const Screen screens[] = {
      {"ColorOptionCanvas", {"buttonGrid", "buttonGradient", "buttonCancel"}},
      {"ColorGridCanvas", {"ColorCell", "buttonMoreColor", "buttonCancel"}},
      {"ColorPickerNewCanvas",
       {"SaturationValue", "Hue", "colorInput", "buttonOk", "buttonCancel"}},
  };
  for (glm::ivec2 window : windows) {
    // The window size is given when the harness is built, so each size gets a new editor and its
    // screens are laid out from the start.
    ToolHarness h(window);
    for (const Screen& s : screens) {
      engine::GameObject* screen = h.world.Find(s.name);
      ASSERT_NE(screen, nullptr) << s.name;
      // The screen is switched on directly, without its controller, and given two frames before
      // its rectangles are read and hit-tested.
      screen->SetActive(true);
      h.Frames(2);
      const std::string where =
          std::string(s.name) + " in " + std::to_string(window.x) + "x" + std::to_string(window.y);
      std::vector<engine::GameObject*> shown;
      screen->VisitHierarchy(false, [&](engine::GameObject& go) { shown.push_back(&go); });
      // Returns the first match in visiting order, so where several objects share a name only that
      // one is checked.
      auto find = [&](std::string_view name) -> engine::GameObject* {
        for (engine::GameObject* go : shown)
          if (go->name() == name) return go;
        return nullptr;
      };
      const engine::ui::Rect panel = engine::ui::ScreenRectOf(*find("Panel"));
      EXPECT_GE(panel.x, 0.0f) << where;
      EXPECT_GE(panel.y, 0.0f) << where;
      EXPECT_LE(panel.x + panel.width, window.x) << where;
      EXPECT_LE(panel.y + panel.height, window.y) << where;
      for (const char* name : s.widgets) {
        engine::GameObject* go = find(name);
        ASSERT_NE(go, nullptr) << name << " " << where;
        const engine::ui::Rect r = engine::ui::ScreenRectOf(*go);
        EXPECT_TRUE(r.x >= panel.x && r.y >= panel.y && r.x + r.width <= panel.x + panel.width &&
                    r.y + r.height <= panel.y + panel.height)
            << name << " " << where;
        std::vector<engine::ui::RaycastResult> hits;
        // Being inside the panel is not enough: the front hit must be the widget itself, so a
        // label or another widget that takes the pointer above its centre fails the test.
        h.events.RaycastAll(Centre(r), hits);
        ASSERT_FALSE(hits.empty()) << name << " " << where;
        EXPECT_EQ(hits.front().gameObject, go) << name << " " << where;
      }
      // Halfway between the window's top-left corner and the panel's: a panel at (100, 60) is
      // tested at (50, 30), where the pointer must still belong to the interface.
      EXPECT_TRUE(h.OverInterface({panel.x / 2, panel.y / 2})) << "backdrop " << where;
      // Hidden again before the next screen is shown, so that it cannot take the hits meant for
      // that one.
      screen->SetActive(false);
    }
  }
}

}  // namespace
