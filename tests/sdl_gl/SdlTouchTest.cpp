// Touch through SDL's own queue on a real window under Xvfb (no touch device exists there, so
// the finger events are pushed as the window system would post them): SDL makes no mouse of
// fingers and no fingers of the mouse, the first finger drives the pointer in the engine's
// input (a tap shorter than a frame is a press and then a release, as a click), a second
// finger ends that press, and an input script's events arrive through the same queue at their
// times.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "ContextUnderTest.h"
#include "backends/sdl_gl/SdlGlBackend.h"
#include "engine/World.h"

namespace {

class SdlTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (Xvfb is not installed)";
    ASSERT_TRUE(backends::SdlGlBackend::Create(TestWindow({200, 100}), backend));
    backend->Attach(world);
    Frame();  // what opening the window queued
  }
  engine::Input& input() { return world.input(); }
  void Frame() {
    input().BeginFrame(backend->Now());
    backend->PollEvents(input());
  }
  void Push(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e;
    SDL_memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  engine::World world;
  std::unique_ptr<backends::SdlGlBackend> backend;
};

TEST_F(SdlTouch, NeitherMouseNorFingersAreMadeOfTheOther) {
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  EXPECT_TRUE(input().fingerDrivesPointer);
}

TEST_F(SdlTouch, ATapShorterThanAFrameIsAPressThenARelease) {
  Push(SDL_FINGERDOWN, 4, 0.25f, 0.5f);
  Push(SDL_FINGERUP, 4, 0.25f, 0.5f);
  Frame();
  EXPECT_TRUE(input().GetMouseButtonDown());
  EXPECT_EQ(input().pointerPosition(), glm::vec2(50, 50));
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, engine::TouchPhase::Began);
  Frame();
  EXPECT_TRUE(input().GetMouseButtonUp());
  EXPECT_FALSE(input().GetMouseButton());
  EXPECT_EQ(input().GetTouch(0).phase, engine::TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input().touchCount(), 0);
  EXPECT_FALSE(input().GetMouseButtonDown());
}

TEST_F(SdlTouch, ASecondFingerEndsTheFirstFingersPress) {
  Push(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
  Frame();
  Push(SDL_FINGERMOTION, 1, 0.3f, 0.1f);  // past the slop: the press, at the landing place
  Frame();
  EXPECT_TRUE(input().GetMouseButtonDown());
  EXPECT_EQ(input().pointerPosition(), glm::vec2(20, 10));
  Frame();
  EXPECT_LT(glm::length(input().pointerPosition() - glm::vec2(60, 10)), 1e-3f);
  Push(SDL_FINGERDOWN, 2, 0.8f, 0.8f);
  Push(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
  Frame();
  EXPECT_TRUE(input().GetMouseButtonUp());
  EXPECT_EQ(input().touchCount(), 2);
  EXPECT_LT(glm::length(input().GetTouch(1).position - glm::vec2(160, 80)), 1e-3f);
  EXPECT_LT(glm::length(input().pointerPosition() - glm::vec2(60, 10)), 1e-3f)
      << "the pointer stays put";
}

TEST_F(SdlTouch, AnInputScriptsEventsComeThroughTheQueueAtTheirTimes) {
  std::vector<engine::ScriptEvent> events;
  ASSERT_TRUE(
      engine::ParseInputScript("0 finger-down 0 100 50\n"
                               "0 finger-up 0 100 50\n"
                               "0.3 mouse-down right 10 20\n"
                               "0.3 wheel 1\n",
                               events));
  backend->SetInputScript(events);  // its clock starts at the next poll
  Frame();
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).position, glm::vec2(100, 50));
  EXPECT_FALSE(input().GetMouseButton(engine::MouseButton::Right)) << "not before its time";
  const double start = backend->Now();
  backend->WaitEvents(10.0);
  EXPECT_LT(backend->Now() - start, 1.0) << "the wait ends at the script's next event";
  while (backend->Now() - start < 0.35) backend->WaitEvents(0.05);
  Frame();
  EXPECT_TRUE(input().GetMouseButton(engine::MouseButton::Right));
  EXPECT_FLOAT_EQ(input().wheel(), 1.0f);
  Frame();  // the tap's release, held back a frame, went before the button's move
  EXPECT_EQ(input().pointerPosition(), glm::vec2(10, 20));
}

}  // namespace
