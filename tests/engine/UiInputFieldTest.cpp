// One-line text fields: focus, editing by whole code points, cleaning of whatever comes in,
// paste, long text with a caret kept in view, and synchronous value-changed events including
// listeners that rewrite the text.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

using testing::UiScene;
using Strings = std::vector<std::string>;

class FieldTest : public UiScene {
 protected:
  FieldTest() : go(CreateInputField(world, *canvas, "Hex", "Hex code")) {
    field.onValueChanged.AddListener([this](const std::string& v) { changes.push_back(v); });
    field.onEndEdit.AddListener([this](const std::string& v) { ends.push_back(v); });
    field.onSubmit.AddListener([this](const std::string& v) { submits.push_back(v); });
    Step();
  }
  void Press(Key key, KeyMods mods = {}) { backend.KeyPress(key, mods); }
  // The field's text as drawn this frame, or null.
  const DrawText* Shown() const {
    for (const auto& cmd : drawn())
      if (auto* t = std::get_if<DrawText>(&cmd); t && t->text == field.textComponent()->text)
        return t;
    return nullptr;
  }

  GameObject& go;
  InputField& field = *go.GetComponent<InputField>();
  const glm::vec2 centre{400, 300};  // the field is 200 x 36 in the middle of 800 x 600
  Strings changes, ends, submits;
};

TEST_F(FieldTest, FocusComesWithAPressAndGoesWithReturnOrAPressElsewhere) {
  Type("ab");  // not focused: ignored
  EXPECT_EQ(field.text(), "");
  Click(centre);
  ASSERT_TRUE(field.isFocused());
  EXPECT_TRUE(events.isTextInputActive());
  Type("ab");
  EXPECT_EQ(field.text(), "ab");
  Press(Key::Return);
  Step();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(submits, Strings{"ab"});
  EXPECT_EQ(ends, Strings{"ab"});

  Click(centre);
  Type("c");
  Click({10, 10});  // nothing there: focus goes anyway
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends, (Strings{"ab", "abc"}));
  EXPECT_EQ(changes, (Strings{"ab", "abc"}));  // one change per frame of typing

  field.interactable = false;
  Click(centre);
  EXPECT_FALSE(field.isFocused());
}

TEST_F(FieldTest, KeysMoveAndDeleteWholeCodePoints) {
  const std::string mixed = "a\u00e9\u20ac\U0001F600b";  // 1 + 2 + 3 + 4 + 1 bytes
  struct Case {
    const char* what;
    std::size_t caret;
    std::vector<std::pair<Key, KeyMods>> keys;
    std::string text;
    std::size_t caretAfter;
  };
  const KeyMods none{}, shift{false, true, false}, ctrl{true, false, false};
  const Case cases[] = {
      {"backspace twice", 11, {{Key::Backspace, none}, {Key::Backspace, none}}, "a\u00e9\u20ac", 6},
      {"delete twice", 0, {{Key::Delete, none}, {Key::Delete, none}}, "\u20ac\U0001F600b", 0},
      {"left over the emoji, backspace",
       11,
       {{Key::Left, none}, {Key::Left, none}, {Key::Backspace, none}},
       "a\u00e9\U0001F600b",
       3},
      {"home, right, delete",
       11,
       {{Key::Home, none}, {Key::Right, none}, {Key::Delete, none}},
       "a\u20ac\U0001F600b",
       1},
      {"shift-select two back",
       11,
       {{Key::Left, shift}, {Key::Left, shift}, {Key::Delete, none}},
       "a\u00e9\u20ac",
       6},
      {"select all, backspace", 3, {{Key::A, ctrl}, {Key::Backspace, none}}, "", 0},
      {"nothing before the start", 0, {{Key::Backspace, none}, {Key::Left, none}}, mixed, 0},
      {"nothing after the end", 11, {{Key::Delete, none}, {Key::Right, none}}, mixed, 11},
      {"caret set inside a code point snaps back",
       2,
       {{Key::Delete, none}},
       "a\u20ac\U0001F600b",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field.SetText(mixed);
    events.SetFocus(&field);
    field.SetCaretPosition(c.caret);
    for (const auto& [key, mods] : c.keys) Press(key, mods);
    Step();
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(field.caretPosition(), c.caretAfter);
  }
}

TEST(Utf8Test, SanitizingKeepsWellFormedTextAndDropsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"3B99D8", "3B99D8"},
      {"a\tb\nc\rd\x01", "abcd"},  // C0 controls, line breaks
      {"\x7fx\xc2\x85y", "xy"},    // DEL, C1 control (NEL)
      {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"\x80"
       "a\xbf",
       "a"},                                     // stray continuation bytes
      {"\xc0\x80\xc1\xbf\xe0\x80\xaf", ""},      // overlong forms
      {"\xed\xa0\x80", ""},                      // a UTF-16 surrogate
      {"\xf4\x90\x80\x80\xf5\x80\x80\x80", ""},  // above U+10FFFF
      {"\xe2\x82Z", "Z"},                        // cut short, then text
      {"ok\xe2\x82", "ok"},                      // cut short at the end
      {"\xff\xfe", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(utf8::SanitizeSingleLine(in), out) << in;
}

TEST_F(FieldTest, TypedAndPastedTextIsCleanedAndLimited) {
  Click(centre);
  Type(std::string("a\x01\xff"
                   "b\n\xe2\x82") +
       "\u00e9");
  EXPECT_EQ(field.text(), "ab\u00e9");
  backend.clipboard = "12\n34\t56 78";
  Press(Key::V, {true, false, false});
  Step();
  EXPECT_EQ(field.text(), "ab\u00e9123456 78");

  // A hex field: six characters at most, whatever is pasted over the selection.
  field.characterLimit = 6;
  field.SetText("");
  backend.clipboard = "3b99d8ffffff";
  Press(Key::V, {true, false, false});
  Step();
  EXPECT_EQ(field.text(), "3b99d8");
  const std::size_t changesBefore = changes.size();
  Type("0");  // full: nothing goes in
  EXPECT_EQ(field.text(), "3b99d8");
  Press(Key::A, {true, false, false});
  Type("\n\t");  // nothing left after cleaning: the selection stays
  EXPECT_EQ(field.text(), "3b99d8");
  EXPECT_EQ(changes.size(), changesBefore);
  Press(Key::C, {true, false, false});
  Step();
  EXPECT_EQ(backend.clipboard, "3b99d8");
  backend.clipboard = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9";  // counted in code points
  Press(Key::V, {true, false, false});
  Step();
  EXPECT_EQ(field.text(), "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
  EXPECT_EQ(changes.back(), field.text());
}

TEST_F(FieldTest, LongTextScrollsToKeepTheCaretInView) {
  std::string huge;
  for (int i = 0; i < 20000; ++i) huge += "x\u0436";  // one- and two-byte code points
  huge += "END";
  backend.clipboard = huge;
  Click(centre);
  Press(Key::V, {true, false, false});
  Step();
  ASSERT_EQ(field.text(), huge);
  const Text& shown = *field.textComponent();
  const Rect area = shown.gameObject().GetComponent<RectTransform>()->ScreenRect();
  const auto widthOf = [&](const std::string& s) {
    return CurrentTextMetrics().Measure(s, shown.fontSize, false).x;
  };
  // The end is in view, with the caret after it, and what is shown fits.
  ASSERT_GE(shown.text.size(), 3u);
  EXPECT_EQ(shown.text.substr(shown.text.size() - 3), "END");
  EXPECT_LE(widthOf(shown.text), area.width);
  EXPECT_GT(widthOf(shown.text + "xx"), area.width);  // and it is filled, not a sliver
  const DrawText* cmd = Shown();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->caret, static_cast<int>(shown.text.size()));

  Press(Key::Home);
  Step();
  EXPECT_EQ(shown.text.substr(0, 3), "x\u0436");
  EXPECT_EQ(shown.caret(), 0);
  EXPECT_LE(widthOf(shown.text), area.width);
  Press(Key::End);
  Press(Key::Backspace);
  Step();
  EXPECT_EQ(field.text().size(), huge.size() - 1);
  // Text that shrinks while scrolled comes back into view from its start.
  field.SetText("0123456789");
  EXPECT_EQ(shown.text, "0123456789");
}

TEST_F(FieldTest, ValueChangedRunsInsideEveryChangeAndMayRewriteTheText) {
  // The colour code field: the app upper-cases and trims what comes in, from inside the
  // listener, and guards itself against its own change.
  bool rewriting = false;
  Strings seen;
  field.onValueChanged.AddListener([&](const std::string& v) {
    seen.push_back(v);
    if (rewriting) return;
    rewriting = true;
    std::string fixed;
    for (char c : v)
      if (std::isxdigit(static_cast<unsigned char>(c)) && fixed.size() < 6)
        fixed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    field.SetText(fixed);
    field.MoveTextEnd();
    rewriting = false;
  });
  field.SetText("3b99d8ff");
  EXPECT_EQ(field.text(), "3B99D8");  // already, when SetText returns
  EXPECT_EQ(seen, (Strings{"3b99d8ff", "3B99D8"}));
  EXPECT_EQ(field.caretPosition(), 6u);

  seen.clear();
  events.SetFocus(&field);
  Type("z");
  EXPECT_EQ(field.text(), "3B99D8");
  EXPECT_EQ(seen, (Strings{"3B99D8z", "3B99D8"}));

  seen.clear();
  field.SetText("3B99D8");  // no change, no event
  field.SetTextWithoutNotify("FFFFFF");
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(field.text(), "FFFFFF");
}

TEST_F(FieldTest, AnUnguardedRewritingListenerIsCutOff) {
  log::Capture capture;
  field.onValueChanged.AddListener([&](const std::string& v) { field.SetText(v + "x"); });
  field.SetText("a");
  EXPECT_TRUE(capture.Contains(log::Level::Error, "onValueChanged"));
  EXPECT_EQ(field.text(), "a" + std::string(InputField::kMaxNotifyDepth, 'x'));
}

TEST_F(FieldTest, CaretBlinksAndPlaceholderShowsOnlyWhenEmpty) {
  Text& placeholder = *field.placeholder();
  const auto placeholderDrawn = [&] {
    for (const auto& cmd : drawn())
      if (auto* t = std::get_if<DrawText>(&cmd); t && t->text == placeholder.text) return true;
    return false;
  };
  Step();
  EXPECT_TRUE(placeholderDrawn());
  EXPECT_EQ(Shown(), nullptr);  // an empty field without focus draws no text
  Click(centre);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->caret, 0);  // the caret shows in an empty field
  Type("a");
  EXPECT_FALSE(placeholderDrawn());
  EXPECT_EQ(Shown()->caret, 1);
  Step(35);  // past half the 1 s blink cycle
  EXPECT_EQ(Shown()->caret, -1);
  Step(30);
  EXPECT_EQ(Shown()->caret, 1);
  Click({10, 10});
  Step(30);
  EXPECT_EQ(Shown()->caret, -1);  // no caret without focus
}

TEST_F(FieldTest, PressesPlaceTheCaretAndDragsSelect) {
  field.SetText("abcdef");
  const Rect area = field.textComponent()->gameObject().GetComponent<RectTransform>()->ScreenRect();
  const float em = CurrentTextMetrics().Measure("a", field.textComponent()->fontSize, false).x;
  const auto at = [&](int chars) { return glm::vec2{area.x + em * chars + 1.0f, centre.y}; };
  Click(at(2));
  EXPECT_EQ(field.caretPosition(), 2u);
  Click({area.x + area.width - 2, centre.y});  // right of the text
  EXPECT_EQ(field.caretPosition(), 6u);
  Down(at(1));
  Move(at(4));
  Up(at(4));
  EXPECT_EQ(field.selectedText(), "bcd");
  EXPECT_GE(Shown()->selectionStart, 0);
  EXPECT_EQ(Shown()->selectionEnd - Shown()->selectionStart, 3);
  Type("X");
  EXPECT_EQ(field.text(), "aXef");
}

}  // namespace
}  // namespace engine::ui
