// Touch beside the one-finger orbit, through the headless back end with finger ids, the first
// finger driving the pointer as the window's back end has it: two fingers pan as the mouse's
// pan does and pinch toward their centre within the zoom limits, a one-finger tap paints once
// as a click does, and a second finger during a stroke ends it without a cell more.
#include <gtest/gtest.h>

#include "engine/Physics.h"
#include "support/ToolTestHarness.h"

using app::CameraController;
using engine::TouchPhase;
using testing_app::kInk;
using testing_app::ToolHarness;

namespace {

struct TouchHarness : ToolHarness {
  TouchHarness() { world.input().fingerDrivesPointer = true; }
  CameraController& cam() { return *ctrl().camera; }
  app::BodyPart& body() { return Face("Body.front"); }
  glm::vec2 Screen(glm::vec3 at) {
    const glm::vec3 s = camera().WorldToScreenPoint(at);
    return {s.x, s.y};
  }
  void Finger(std::int64_t id, TouchPhase phase, glm::vec2 p) { backend.Touch(id, phase, p); }
  // Two fingers land at `centre` ± `half`, then move over `frames` frames to `centre2` ±
  // `half2`, and lift.
  void TwoFingers(glm::vec2 centre, glm::vec2 half, glm::vec2 centre2, glm::vec2 half2,
                  int frames = 4) {
    Finger(1, TouchPhase::Began, centre - half);
    Finger(2, TouchPhase::Began, centre + half);
    Frames(1);
    for (int k = 1; k <= frames; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(frames);
      const glm::vec2 c = glm::mix(centre, centre2, t), h = glm::mix(half, half2, t);
      Finger(1, TouchPhase::Moved, c - h);
      Finger(2, TouchPhase::Moved, c + h);
      Frames(1);
    }
    Finger(1, TouchPhase::Ended, centre2 - half2);
    Finger(2, TouchPhase::Ended, centre2 + half2);
    Frames(2);
  }
};

TEST(TouchGestures, TwoFingersPanAsTheMouseDoesAndPinchTowardTheirCentre) {
  TouchHarness h;
  h.UseTool(h.ctrl().pencil);  // whichever tool is on; two fingers never paint
  const auto cells = h.AllCells();
  const glm::vec3 origin = h.character().transform().position();
  const glm::vec2 was = h.Screen(origin);
  h.TwoFingers({480, 360}, {40, 0}, {580, 330}, {40, 0});
  EXPECT_NEAR(h.Screen(origin).x, was.x + 100, 0.05f);
  EXPECT_NEAR(h.Screen(origin).y, was.y - 30, 0.05f);
  EXPECT_FLOAT_EQ(h.cam().distance, 10.0f);

  // Fingers twice as far apart around a cell: half the distance, the cell's point kept.
  const glm::vec2 at = h.At(h.Face("Head.front"), 2, 5);
  const auto hit = h.world.physics().Raycast(app::CellRay(h.world, at));
  ASSERT_TRUE(hit);
  h.TwoFingers(at, {30, 10}, at, {60, 20});
  EXPECT_NEAR(h.cam().distance, 5.0f, 1e-3f);
  EXPECT_NEAR(glm::length(h.Screen(hit->point) - at), 0.0f, 0.05f);
  EXPECT_EQ(h.AllCells(), cells);

  // Within the zoom limits however far the fingers go.
  h.TwoFingers({480, 360}, {10, 0}, {480, 360}, {400, 0});
  EXPECT_FLOAT_EQ(h.cam().distance, 0.5f);
  h.TwoFingers({480, 360}, {400, 0}, {480, 360}, {5, 0});
  EXPECT_FLOAT_EQ(h.cam().distance, 15.0f);
  EXPECT_NEAR(h.cam().yaw(), 25.0f, 1e-4f);
  EXPECT_FALSE(h.world.input().GetMouseButton());
}

TEST(TouchGestures, AOneFingerTapPaintsOnceAsAClickDoes) {
  struct Case {
    const char* name;
    int heldFrames;  // frames between landing and lifting; 0: within one frame
  };
  for (const Case& c : {Case{"shorter than a frame", 0}, Case{"two frames", 2},
                        Case{"held past the press's wait", 20}}) {
    SCOPED_TRACE(c.name);
    TouchHarness h;
    h.UseTool(h.ctrl().pencil);
    h.Paint(kInk);
    const glm::vec2 p = h.At(h.body(), 3, 6);
    h.Finger(7, TouchPhase::Began, p);
    if (c.heldFrames > 0) h.Frames(c.heldFrames);
    h.Finger(7, TouchPhase::Ended, p);
    h.Frames(3);
    EXPECT_EQ(h.CountOf(kInk), 1u);
    EXPECT_EQ(h.body().GetPixelColor(3, 6), kInk);
    EXPECT_EQ(h.ctrl().undoRedo->leftStack.size(), 2u) << "the baseline and the tap's step";
    EXPECT_FALSE(h.world.input().GetMouseButton());
  }
}

TEST(TouchGestures, AOneFingerStrokePaintsFromWhereItLanded) {
  TouchHarness h;
  h.UseTool(h.ctrl().pencil);
  h.Paint(kInk);
  const glm::vec2 from = h.At(h.body(), 1, 4), to = h.At(h.body(), 6, 4);
  h.Finger(3, TouchPhase::Began, from);
  h.Frames(1);
  h.Finger(3, TouchPhase::Moved, to);
  h.Frames(2);  // the press at the landing place, then the way from there
  h.Finger(3, TouchPhase::Ended, to);
  h.Frames(2);
  EXPECT_EQ(h.CellsOf(h.body(), kInk).size(), 6u) << "cells 1 to 6 of the row";
  EXPECT_EQ(h.body().GetPixelColor(1, 4), kInk);
}

TEST(TouchGestures, ASecondFingerEndsTheStrokeWithoutACellMore) {
  struct Case {
    const char* name;
    int framesBeforeSecond;  // after the first finger's stroke began
    std::size_t cells;       // painted in the end
  };
  // A pinch begun with one finger a moment ahead paints nothing; a stroke that went on keeps
  // what it painted and gains nothing after the second finger.
  for (const Case& c : {Case{"a pinch, the fingers a moment apart", 0, 0u},
                        Case{"a stroke, then a second finger", 3, 3u}}) {
    SCOPED_TRACE(c.name);
    TouchHarness h;
    h.UseTool(h.ctrl().pencil);
    h.Paint(kInk);
    const glm::vec2 a = h.At(h.body(), 1, 2), b = h.At(h.body(), 3, 2), far = h.At(h.body(), 6, 9);
    h.Finger(1, TouchPhase::Began, a);
    h.Frames(1);
    if (c.framesBeforeSecond > 0) {
      h.Finger(1, TouchPhase::Moved, b);
      h.Frames(c.framesBeforeSecond);
    }
    h.Finger(2, TouchPhase::Began, far);
    h.Frames(1);
    for (glm::vec2 p : {far, b + glm::vec2(0, 40), a + glm::vec2(0, 80)}) {
      h.Finger(1, TouchPhase::Moved, p);
      h.Finger(2, TouchPhase::Moved, p + glm::vec2(30, 0));
      h.Frames(1);
    }
    h.Finger(2, TouchPhase::Ended, far);
    h.Frames(1);
    h.Finger(1, TouchPhase::Moved, far);  // the finger left alone paints nothing either
    h.Frames(1);
    h.Finger(1, TouchPhase::Ended, far);
    h.Frames(2);
    EXPECT_EQ(h.CountOf(kInk), c.cells);
    EXPECT_EQ(h.body().GetPixelColor(6, 9) == kInk, false);
    EXPECT_FALSE(h.world.input().GetMouseButton());
    EXPECT_FALSE(h.ctrl().undoRedo->Open()) << "the stroke's step was closed";
  }
}

TEST(TouchGestures, TheOneFingerOrbitWaitsOutTwoFingers) {
  CameraController::touchPlatform = true;
  {
    TouchHarness h;
    h.TwoFingers({480, 360}, {40, 0}, {560, 360}, {40, 0});
    EXPECT_NEAR(h.cam().yaw(), 25.0f, 1e-4f) << "two fingers pan; they do not turn";
    // One finger lifts and the other goes on: still no turn until the screen is free.
    h.Finger(1, TouchPhase::Began, {400, 300});
    h.Finger(2, TouchPhase::Began, {500, 300});
    h.Frames(1);
    h.Finger(2, TouchPhase::Ended, {500, 300});
    h.Frames(1);
    for (float x : {420.0f, 440.0f, 460.0f}) {
      h.Finger(1, TouchPhase::Moved, {x, 300});
      h.Frames(1);
    }
    EXPECT_NEAR(h.cam().yaw(), 25.0f, 1e-4f);
    h.Finger(1, TouchPhase::Ended, {460, 300});
    h.Frames(2);
    for (float x : {400.0f, 420.0f, 440.0f}) {  // a new touch turns as ever
      h.Finger(1, x == 400.0f ? TouchPhase::Began : TouchPhase::Moved, {x, 300});
      h.Frames(1);
    }
    EXPECT_GT(h.cam().yaw(), 25.0f);
  }
  CameraController::touchPlatform = false;
}

}  // namespace
