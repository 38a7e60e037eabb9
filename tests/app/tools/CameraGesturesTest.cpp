// The view's own gestures through the headless back end's input events: the wheel zooms toward
// the point under the pointer in the zoom buttons' steps and limits, a right- or middle-button
// drag pans and the orbit then turns about the panned point, and Home or a double-click on
// empty space brings back the start view (a double-click on the model or the toolbar does not).
#include <gtest/gtest.h>

#include "app/screens/toolbar/CircleButton.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "engine/Physics.h"
#include "support/ToolTestHarness.h"

using app::CameraController;
using engine::MouseButton;
using testing_app::ToolHarness;

namespace {

struct GestureHarness : ToolHarness {
  CameraController& cam() { return *ctrl().camera; }
  engine::Transform& lens() { return camera().transform(); }
  glm::vec2 Screen(glm::vec3 at) {
    const glm::vec3 s = camera().WorldToScreenPoint(at);
    return {s.x, s.y};
  }
  glm::vec3 HitPoint(glm::vec2 p) {
    const auto hit = world.physics().Raycast(app::CellRay(world, p));
    EXPECT_TRUE(hit.has_value());
    return hit ? hit->point : glm::vec3(0.0f);
  }
  void WheelAt(glm::vec2 p, float dy) {
    backend.PointerMove(p);
    backend.Wheel(dy);
    Frames(1);
  }
  // A drag with the given button from `from` by `by` pixels over a few frames.
  void DragWith(MouseButton b, glm::vec2 from, glm::vec2 by) {
    backend.PointerMove(from);
    backend.OtherButton(b, true, from);
    Frames(1);
    for (int k = 1; k <= 4; ++k) {
      backend.PointerMove(from + by * (static_cast<float>(k) / 4.0f));
      Frames(1);
    }
    backend.OtherButton(b, false, from + by);
    Frames(1);
  }
  void OrbitDrag(glm::vec2 from, glm::vec2 by) {
    backend.PointerMove(from);
    Frames(1);
    backend.PointerDown(from);
    Frames(1);
    backend.PointerMove(from + by);
    Frames(1);
    backend.PointerUp(from + by);
    Frames(1);
  }
  // The camera looks at the target from `distance` away.
  void ExpectLooksAtTarget() {
    const glm::vec3 to = cam().target() - lens().position();
    EXPECT_NEAR(glm::length(to), cam().distance, 1e-3f);
    EXPECT_NEAR(glm::dot(lens().rotation() * glm::vec3(0, 0, 1), glm::normalize(to)), 1.0f, 1e-5f);
  }
  void ExpectStartView(glm::vec3 startPosition) {
    EXPECT_NEAR(cam().yaw(), 25.0f, 1e-3f);
    EXPECT_NEAR(cam().pitch(), 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam().distance, 10.0f);
    EXPECT_LT(glm::length(cam().target() - character().transform().position()), 1e-5f);
    EXPECT_LT(glm::length(lens().position() - startPosition), 1e-4f);
  }
};

TEST(CameraGestures, TheWheelZoomsTowardACornerCellKeepingItUnderThePointer) {
  GestureHarness h;
  app::BodyPart& head = h.Face("Head.front");
  app::Pixel* corner = head.GetPixel(0, 0);
  const glm::vec2 p = h.At(head, 0, 0);
  const glm::vec3 point = h.HitPoint(p);
  // Nine steps in reach 1, the tenth 0.5, and further steps change nothing; then all the way out.
  const float in[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0.5f, 0.5f};
  for (float expected : in) {
    h.WheelAt(p, 1.0f);
    EXPECT_FLOAT_EQ(h.cam().distance, expected);
    const glm::vec2 now = h.Screen(point);
    EXPECT_NEAR(now.x, p.x, 0.01f);
    EXPECT_NEAR(now.y, p.y, 0.01f);
    EXPECT_EQ(h.HitAt(p), corner) << "at distance " << expected;
    h.ExpectLooksAtTarget();
  }
  for (int k = 0; k < 20; ++k) h.WheelAt(p, -1.0f);
  EXPECT_FLOAT_EQ(h.cam().distance, 15.0f);
  EXPECT_EQ(h.HitAt(p), corner);
  const glm::vec2 now = h.Screen(point);
  EXPECT_NEAR(glm::length(now - p), 0.0f, 0.01f);
  EXPECT_NEAR(h.cam().yaw(), 25.0f, 1e-4f);  // the angles are not touched
}

TEST(CameraGestures, TheWheelBesideTheModelZoomsTowardThePointOnTheTargetsPlane) {
  GestureHarness h;
  const glm::vec2 p = h.Beside();
  const engine::Ray ray = app::CellRay(h.world, p);
  const glm::vec3 forward = h.lens().rotation() * glm::vec3(0, 0, 1);
  const glm::vec3 onPlane =
      ray.origin + ray.direction * (glm::dot(h.cam().target() - ray.origin, forward) /
                                    glm::dot(ray.direction, forward));
  h.WheelAt(p, 2.5f);  // however far the wheel turns in a frame: one step
  EXPECT_FLOAT_EQ(h.cam().distance, 9.0f);
  EXPECT_NEAR(glm::length(h.Screen(onPlane) - p), 0.0f, 0.01f);
  h.ExpectLooksAtTarget();
}

TEST(CameraGestures, APanDragMovesTheTargetAndTheOrbitTurnsAboutIt) {
  for (MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
    SCOPED_TRACE(b == MouseButton::Right ? "right" : "middle");
    GestureHarness h;
    h.UseTool(h.ctrl().pencil);  // pans whichever tool is on, and paints nothing
    const glm::vec3 origin = h.character().transform().position();
    const glm::vec2 was = h.Screen(origin);
    const glm::vec2 from = h.At(h.Face("Body.front"), 3, 5);
    const engine::Color before = h.Face("Body.front").GetPixelColor(3, 5);
    h.DragWith(b, from, {120, -40});
    // What lay at the target's depth followed the pointer.
    EXPECT_NEAR(h.Screen(origin).x, was.x + 120, 0.05f);
    EXPECT_NEAR(h.Screen(origin).y, was.y - 40, 0.05f);
    EXPECT_EQ(h.Face("Body.front").GetPixelColor(3, 5), before);
    EXPECT_NEAR(h.cam().yaw(), 25.0f, 1e-4f);
    const glm::vec3 target = h.cam().target();
    EXPECT_GT(glm::length(target - origin), 1.0f);
    h.ExpectLooksAtTarget();

    h.UseTool(h.ctrl().camera);
    h.OrbitDrag({480, 360}, {60, 25});
    EXPECT_GT(h.cam().yaw(), 25.0f);
    EXPECT_LT(glm::length(h.cam().target() - target), 1e-5f) << "the orbit keeps the target";
    h.ExpectLooksAtTarget();
  }
}

TEST(CameraGestures, HomeBringsBackTheStartView) {
  GestureHarness h;
  const glm::vec3 start = h.lens().position();
  h.DragWith(MouseButton::Right, {480, 360}, {-90, 30});
  h.WheelAt(h.At(h.Face("Head.front"), 7, 7), 1.0f);
  h.OrbitDrag({480, 360}, {40, 40});
  ASSERT_GT(glm::length(h.lens().position() - start), 0.5f);
  h.backend.KeyPress(engine::Key::Home);
  h.backend.KeyRelease(engine::Key::Home);
  h.Frames(1);
  h.ExpectStartView(start);
}

TEST(CameraGestures, ADoubleClickOnEmptySpaceResetsTheViewAndNowhereElse) {
  struct Case {
    const char* name;
    bool onModel, overToolbar, oneFrame;
    int framesBetween;  // whole frames between the two clicks
    bool resets;
  };
  const Case cases[] = {
      {"empty, both clicks in one frame", false, false, true, 0, true},
      {"empty, clicks 0.2 s apart", false, false, false, 12, true},
      {"empty, clicks a second apart", false, false, false, 60, false},
      {"on the model", true, false, false, 2, false},
      {"on the toolbar", false, true, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GestureHarness h;
    const glm::vec3 start = h.lens().position();
    h.DragWith(MouseButton::Middle, {480, 360}, {70, 20});
    h.WheelAt({480, 360}, 1.0f);
    const glm::vec3 moved = h.lens().position();
    ASSERT_GT(glm::length(moved - start), 0.5f);
    glm::vec2 p = h.Beside();
    if (c.onModel) p = h.At(h.Face("Body.front"), 4, 4);
    if (c.overToolbar) {
      const engine::ui::Rect r = engine::ui::ScreenRectOf(
          h.sceneRoot().view->masterCanvas->Button(app::CommandId::ZoomOut)->gameObject());
      p = {r.x + r.width / 2, r.y + r.height / 2};
      ASSERT_TRUE(h.OverInterface(p));
    }
    const float distance = h.cam().distance;
    h.backend.PointerMove(p);
    h.Frames(1);
    h.backend.PointerDown(p);
    h.backend.PointerUp(p);
    if (!c.oneFrame) h.Frames(1 + c.framesBetween);
    h.backend.PointerDown(p);
    h.backend.PointerUp(p);
    h.Frames(5);
    if (c.resets) {
      h.ExpectStartView(start);
    } else if (!c.overToolbar) {
      EXPECT_LT(glm::length(h.lens().position() - moved), 1e-4f);
    } else {
      EXPECT_FLOAT_EQ(h.cam().distance, std::min(distance + 2.0f, 15.0f))
          << "the button took both clicks, and the view stayed off the start";
      EXPECT_GT(glm::length(h.cam().target() - h.character().transform().position()), 0.1f);
    }
  }
}

}  // namespace
