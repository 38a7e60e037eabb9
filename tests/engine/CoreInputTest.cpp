// Per-frame input state as the editor reads it, fed through the headless back end's script.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Input.h"
#include "engine/Runner.h"
#include "engine/World.h"

namespace engine {
namespace {

// Each test queues input on the headless back end, steps the runner one frame at a time, and
// checks what the world's input reports after each step. Events queued before a step are the input
// of that frame, though some button and touch changes wait for later frames, so several tests step
// on without queuing anything new. World, back end and runner are members, so every test starts
// from fresh state with loading already finished.
class CoreInputTest : public ::testing::Test {
 protected:
  CoreInputTest() : runner(world, backend) { world.FinishLoading(); }
  // Runs one frame on whatever has been queued since the last one. The expectation is not fatal,
  // so a failed step is reported and the test goes on.
  const Input& Frame() {
    EXPECT_TRUE(runner.Step({}));
    return world.input();
  }
  // Groups the three flags so that one comparison checks them together; the order in braces is
  // down, held, up.
  struct Buttons {
    bool down, held, up;
    friend bool operator==(const Buttons&, const Buttons&) = default;
  };
  // Reads the flags without stepping, so it can be called repeatedly within a frame.
  Buttons Mouse() {
    const Input& in = world.input();
    return {in.GetMouseButtonDown(), in.GetMouseButton(), in.GetMouseButtonUp()};
  }

  // The order of declaration matters: the runner is built from the world and the back end, so it
  // must come after both, and it is then also destroyed before them.
  World world;
  backends::HeadlessBackend backend;
  Runner runner;
};

TEST_F(CoreInputTest, ButtonFlagsLastOneFrame) {
  backend.PointerDown({10, 20});
  Frame();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Mouse(), (Buttons{true, true, false}));
  EXPECT_EQ(world.input().pointerPosition(), glm::vec2(10, 20));
  Frame();
  EXPECT_EQ(Mouse(), (Buttons{false, true, false}));
  backend.PointerUp({12, 20});
  Frame();
  EXPECT_EQ(Mouse(), (Buttons{false, false, true}));
  EXPECT_EQ(world.input().pointerPosition(), glm::vec2(12, 20));
  Frame();
  EXPECT_EQ(Mouse(), (Buttons{false, false, false}));

  // A click within one frame: the press frame holds the button, the release follows in the
  // next frame at its own position, and nothing is held after it.
  backend.PointerDown({30, 30});
  backend.PointerUp({31, 30});
  Frame();
  EXPECT_EQ(Mouse(), (Buttons{true, true, false}));
  EXPECT_EQ(world.input().pointerPosition(), glm::vec2(30, 30));
  // Nothing new was queued; this step brings out the release left over from the click.
  Frame();
  EXPECT_EQ(Mouse(), (Buttons{false, false, true}));
  EXPECT_EQ(world.input().pointerPosition(), glm::vec2(31, 30));
  Frame();
  EXPECT_EQ(Mouse(), (Buttons{false, false, false}));
}

// What one frame brings trickles out one change of the button a frame, in order, each event
// at its own position; keys, text and the wheel are never held back.
TEST_F(CoreInputTest, ChangesWithinOneFrameTrickleOutOneAFrame) {
  // Expected state after one step. Calling it Frame would hide the fixture's method of that name
  // inside this test.
  struct Frame_ {
    Buttons buttons;
    glm::vec2 pointer;
  };
  struct Case {
    const char* name;
    // When true, the button is pressed in an earlier frame, so the listed events may start with a
    // release.
    bool heldBefore;
    std::vector<std::pair<int, glm::vec2>> events;  // 0 move, 1 down, 2 up
    std::vector<Frame_> frames;
  };
  // In the first case frame 0 takes the press at (10, 10). Frame 1 takes the release and also the
  // move to (40, 40) that follows it, but stops before the second press, which waits for frame 2.
  // The last release lands in frame 3, and frame 4 shows the button idle at the last position.
  const Case cases[] = {
      {"two quick taps",
       false,
       {{1, {10, 10}}, {2, {10, 10}}, {0, {40, 40}}, {1, {50, 50}}, {2, {55, 50}}},
       {{{true, true, false}, {10, 10}},
        {{false, false, true}, {40, 40}},
        {{true, true, false}, {50, 50}},
        {{false, false, true}, {55, 50}},
        {{false, false, false}, {55, 50}}}},
      {"a release and a new press",
       true,
       {{2, {10, 10}}, {1, {20, 20}}, {0, {25, 20}}},
       {{{false, false, true}, {10, 10}},
        {{true, true, false}, {25, 20}},
        {{false, true, false}, {25, 20}}}},
      {"moves around a press stay in its frame",
       false,
       {{0, {5, 5}}, {1, {6, 6}}, {0, {7, 7}}},
       {{{true, true, false}, {7, 7}}, {{false, true, false}, {7, 7}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, back end and runner, so no held button, pointer position or
    // waiting event carries over from the case before.
    World w;
    backends::HeadlessBackend b;
    Runner r(w, b);
    w.FinishLoading();
    if (c.heldBefore) b.PointerDown({0, 0});
    // Steps even when nothing was pressed. After a press, this uses up its down flag, so frame 0
    // below sees only the listed events.
    r.Step({});
    for (const auto& [kind, p] : c.events) {
      if (kind == 0) b.PointerMove(p);
      if (kind == 1) b.PointerDown(p);
      if (kind == 2) b.PointerUp(p);
    }
    // Queued after all the pointer events, yet expected in frame 0, which shows that waiting
    // button changes do not delay them.
    b.KeyPress(Key::A);
    b.Wheel(1.0f);
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      r.Step({});
      const Input& in = w.input();
      EXPECT_EQ((Buttons{in.GetMouseButtonDown(), in.GetMouseButton(), in.GetMouseButtonUp()}),
                c.frames[f].buttons)
          << "frame " << f;
      EXPECT_EQ(in.pointerPosition(), c.frames[f].pointer) << "frame " << f;
      // The key is never released here, so this checks that the down flag lasts one frame, not
      // that the key is up.
      EXPECT_EQ(in.GetKeyDown(Key::A), f == 0);
      EXPECT_EQ(in.wheel(), f == 0 ? 1.0f : 0.0f);
    }
  }
}

TEST_F(CoreInputTest, MouseAxesFollowThePointerWithYUpwards) {
  const float k = Input::kAxisPerPixel;
  backend.PointerMove({100, 100});
  Frame();
  EXPECT_EQ(world.input().GetAxis("Mouse X"), 0.0f) << "the first position seen is no movement";
  EXPECT_EQ(world.input().GetAxis("Mouse Y"), 0.0f);

  backend.PointerMove({104, 97});
  backend.PointerMove({110, 90});  // moves within a frame add up
  Frame();
  // From (100, 100) to (110, 90) is 10 pixels right and 10 up. Screen y shrinks upwards, so the
  // axis flips its sign and both values are positive.
  EXPECT_FLOAT_EQ(world.input().GetAxis("Mouse X"), 10 * k);
  EXPECT_FLOAT_EQ(world.input().GetAxis("Mouse Y"), 10 * k) << "the pointer went up the screen";
  EXPECT_EQ(world.input().GetAxis("Horizontal"), 0.0f);

  backend.PointerDown({105, 120});  // presses carry a position too
  Frame();
  // Measured from (110, 90): x falls by 5 and y grows by 30, which is downwards and so negative.
  EXPECT_FLOAT_EQ(world.input().GetAxis("Mouse X"), -5 * k);
  EXPECT_FLOAT_EQ(world.input().GetAxis("Mouse Y"), -30 * k);
  Frame();
  EXPECT_EQ(world.input().GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(world.input().GetAxis("Mouse Y"), 0.0f);
}

TEST_F(CoreInputTest, TouchPhasesOverFrames) {
  // Takes a position in the touch list, not a finger id; the two differ once touches come and go.
  auto phase = [&](int i) { return world.input().GetTouch(i).phase; };
  backend.Touch(7, TouchPhase::Began, {50, 50});
  backend.Touch(7, TouchPhase::Moved, {52, 50});  // moved in its first frame: still Began
  backend.Touch(9, TouchPhase::Moved, {1, 1});    // never began: ignored
  Frame();
  // A fatal check, so the test stops here rather than reading a touch by an index that is not
  // there.
  ASSERT_EQ(world.input().touchCount(), 1);
  EXPECT_EQ(world.input().GetTouch(0).fingerId, 7);
  EXPECT_EQ(phase(0), TouchPhase::Began);
  EXPECT_EQ(world.input().GetTouch(0).position, glm::vec2(52, 50));

  Frame();
  ASSERT_EQ(world.input().touchCount(), 1);
  EXPECT_EQ(phase(0), TouchPhase::Stationary);
  EXPECT_EQ(world.input().GetTouch(0).deltaPosition, glm::vec2(0, 0));

  backend.Touch(7, TouchPhase::Moved, {60, 45});
  backend.Touch(8, TouchPhase::Began, {200, 200});
  Frame();
  ASSERT_EQ(world.input().touchCount(), 2);
  EXPECT_EQ(phase(0), TouchPhase::Moved);
  // Counted from (52, 50), where the last move left the finger. Unlike the mouse axes, y keeps its
  // screen direction, so going up gives -5.
  EXPECT_EQ(world.input().GetTouch(0).deltaPosition, glm::vec2(8, -5));
  EXPECT_EQ(phase(1), TouchPhase::Began);

  backend.Touch(7, TouchPhase::Ended, {60, 45});
  Frame();
  ASSERT_EQ(world.input().touchCount(), 2);
  EXPECT_EQ(phase(0), TouchPhase::Ended) << "an ended touch is seen for one frame";
  EXPECT_EQ(phase(1), TouchPhase::Stationary);
  Frame();
  ASSERT_EQ(world.input().touchCount(), 1);
  // With finger 7 gone, finger 8 has moved from index 1 to index 0.
  EXPECT_EQ(world.input().GetTouch(0).fingerId, 8);
}

TEST_F(CoreInputTest, ATouchShorterThanAFrameBeginsInOneFrameAndEndsInTheNext) {
  auto phase = [&](int i) { return world.input().GetTouch(i).phase; };
  backend.Touch(3, TouchPhase::Began, {10, 10});
  backend.Touch(3, TouchPhase::Moved, {12, 10});
  backend.Touch(3, TouchPhase::Ended, {14, 10});
  backend.Touch(3, TouchPhase::Began, {90, 90});  // the same finger down again at once
  backend.Touch(4, TouchPhase::Began, {200, 200});
  Frame();
  ASSERT_EQ(world.input().touchCount(), 2);
  EXPECT_EQ(phase(0), TouchPhase::Began);
  // The move joins the frame of the start, but the lift at (14, 10) is held back along with its
  // position.
  EXPECT_EQ(world.input().GetTouch(0).position, glm::vec2(12, 10));
  EXPECT_EQ(phase(1), TouchPhase::Began) << "another finger is not held back";

  Frame();
  ASSERT_EQ(world.input().touchCount(), 2);
  EXPECT_EQ(phase(0), TouchPhase::Ended);
  EXPECT_EQ(world.input().GetTouch(0).position, glm::vec2(14, 10)) << "where it was lifted";
  EXPECT_EQ(phase(1), TouchPhase::Stationary);

  Frame();
  ASSERT_EQ(world.input().touchCount(), 2);
  EXPECT_EQ(world.input().GetTouch(0).fingerId, 4);
  // The second touch of finger 3 is a new entry behind finger 4, so its index changes from 0 to 1.
  EXPECT_EQ(world.input().GetTouch(1).fingerId, 3);
  EXPECT_EQ(phase(1), TouchPhase::Began);
  EXPECT_EQ(world.input().GetTouch(1).position, glm::vec2(90, 90));
  Frame();
  EXPECT_EQ(phase(1), TouchPhase::Stationary);
}

TEST_F(CoreInputTest, KeysTextAndWheelLastOneFrame) {
  backend.KeyPress(Key::A, {.ctrl = true});
  backend.Type("é!");
  backend.Wheel(1.0f);
  backend.Wheel(0.5f);
  Frame();
  // Wheel steps within one frame add up: 1.0 + 0.5.
  EXPECT_EQ(world.input().wheel(), 1.5f);
  EXPECT_TRUE(world.input().GetKeyDown(Key::A));
  EXPECT_TRUE(world.input().GetKey(Key::A));
  EXPECT_FALSE(world.input().GetKeyDown(Key::B));
  ASSERT_EQ(world.input().keyEvents().size(), 1u);
  EXPECT_TRUE(world.input().keyEvents()[0].mods.ctrl);
  EXPECT_EQ(world.input().text(), "é!");

  Frame();
  EXPECT_FALSE(world.input().GetKeyDown(Key::A));
  EXPECT_TRUE(world.input().GetKey(Key::A)) << "held until released";
  EXPECT_TRUE(world.input().keyEvents().empty());
  EXPECT_EQ(world.input().text(), "");
  EXPECT_EQ(world.input().wheel(), 0.0f);

  backend.KeyRelease(Key::A);
  backend.KeyPress(Key::Z);
  backend.KeyRelease(Key::Z);  // a tap within one frame still counts as pressed
  Frame();
  EXPECT_FALSE(world.input().GetKey(Key::A));
  EXPECT_TRUE(world.input().GetKeyDown(Key::Z));
  // Unlike a mouse click, whose release waits a frame, a key tap is over at once: the down flag is
  // set while the key already reads as not held.
  EXPECT_FALSE(world.input().GetKey(Key::Z));
  Frame();
  EXPECT_FALSE(world.input().GetKeyDown(Key::Z));
}

}  // namespace
}  // namespace engine
