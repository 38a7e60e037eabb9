// The input script's text: every event kind read with its values, and each kind of bad line
// refused with the line's number and nothing half read.
#include <gtest/gtest.h>

#include "engine/InputScript.h"

using engine::ScriptEvent;
using K = engine::ScriptEvent::Kind;

// Feeds short scripts held in string literals to ParseInputScript and checks the events and the
// Status it hands back. One test reads a good script into events in line order; the other runs a
// table of bad scripts and looks at the error text and the emptied list.
TEST(InputScript, ReadsEveryEventKind) {
  std::vector<ScriptEvent> events;
  const engine::Status s = engine::ParseInputScript(
      "# a comment, then a blank line\n\n"
      "0.5 finger-down 3 100 200.5\n"
      "0.5 finger-move 3 110 200\n"
      "0.75 finger-up 3 110 200\n"
      "1 mouse-move 10 20\n"
      "1 mouse-down right 10 20\n"
      "1.25 mouse-up middle 11 21\n"
      "2 wheel -1.5\n"
      "  3   key home  \n"
      "3 key p\n",
      events);
  // Both asserts stop the test here, since the indexed checks below need all nine events.
  ASSERT_TRUE(s) << s.message();
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].kind, K::FingerDown);
  EXPECT_EQ(events[0].finger, 3);
  EXPECT_EQ(events[0].position, glm::vec2(100, 200.5f));
  EXPECT_DOUBLE_EQ(events[0].time, 0.5);
  EXPECT_EQ(events[1].kind, K::FingerMove);
  EXPECT_EQ(events[2].kind, K::FingerUp);
  EXPECT_EQ(events[3].kind, K::MouseMove);
  EXPECT_EQ(events[4].kind, K::MouseDown);
  // Buttons are numbered with right as 1 and middle as 2.
  EXPECT_EQ(events[4].button, 1);
  EXPECT_EQ(events[5].kind, K::MouseUp);
  EXPECT_EQ(events[5].button, 2);
  EXPECT_EQ(events[6].kind, K::Wheel);
  EXPECT_FLOAT_EQ(events[6].wheel, -1.5f);
  // This line has spaces before, between and after its words, and they make no difference.
  EXPECT_EQ(events[7].key, engine::Key::Home);
  EXPECT_EQ(events[8].key, engine::Key::P);
}

TEST(InputScript, RefusesBadLinesByNumber) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"1 finger-down 0 1 2\n0.5 finger-up 0 1 2\n", "line 2: TIME goes back"},
      {"x mouse-move 1 2\n", "line 1: expected TIME"},
      {"-1 mouse-move 1 2\n", "line 1: expected TIME"},
      {"1\n", "line 1: expected TIME"},
      {"1 finger-down 0 1\n", "line 1: finger-down takes ID X Y"},
      {"1 finger-down 1.5 1 2\n", "line 1: a finger's ID"},
      {"1 finger-down 2000 1 2\n", "line 1: a finger's ID"},
      {"1 mouse-down 1 2\n", "line 1: the button is left, right or middle"},
      {"1 mouse-move 1 nan\n", "line 1: not a number: nan"},
      {"1 wheel\n", "line 1: wheel takes DY"},
      {"1 key F12\n", "line 1: key takes one name"},
      {"1 tap 1 2\n", "line 1: unknown event: tap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with three events so that an empty list proves the parser cleared it.
    std::vector<ScriptEvent> events(3);
    const engine::Status s = engine::ParseInputScript(c.text, events);
    EXPECT_FALSE(s);
    EXPECT_NE(s.message().find(c.says), std::string::npos) << s.message();
    EXPECT_TRUE(events.empty());
  }
}
