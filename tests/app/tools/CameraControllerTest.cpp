// The orbit camera: placement, zoom steps (buttons and wheel), drag turning and its limits.
#include <gtest/gtest.h>

#include "app/screens/colors/ColorController.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/tools/CameraController.h"
#include "app/visibility/BodyPartsController.h"
#include "engine/Camera.h"
#include "support/AppHarness.h"

using app::CameraController;
using testing_app::AppHarness;

namespace {

struct CameraHarness : AppHarness {
  CameraHarness() { Frames(1); }
  CameraController& cam() { return *sceneRoot().controller->camera; }
  engine::Transform& camera() { return sceneRoot().view->camera->transform(); }
  // Drags the pointer by (dx, dy) window pixels over `frames` frames with the button held.
  void Drag(float dx, float dy, int frames = 1) {
    glm::vec2 p{480, 360};
    backend.PointerMove(p);  // hover there first: a press carries no movement of its own
    Frames(1);
    backend.PointerDown(p);
    Frames(1);
    for (int k = 0; k < frames; ++k) {
      p += glm::vec2(dx, dy) / static_cast<float>(frames);
      backend.PointerMove(p);
      Frames(1);
    }
    backend.PointerUp(p);
    Frames(1);
  }
};

}  // namespace

TEST(CameraController, StartsFromTheScenesCameraAndLooksAtTheCharacter) {
  CameraHarness h;
  EXPECT_NEAR(h.cam().pitch(), 10.0f, 1e-3f);
  EXPECT_NEAR(h.cam().yaw(), 25.0f, 1e-3f);
  const glm::vec3 pos = h.camera().position();
  EXPECT_NEAR(glm::length(pos - h.character().transform().position()), 10.0f, 1e-4f);
  EXPECT_GT(pos.y, 0.0f);  // a positive pitch puts the camera above, looking down
  const glm::vec3 forward = h.camera().rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::dot(forward, glm::normalize(-pos)), 1.0f, 1e-5f);
}

TEST(CameraController, ZoomStepsStopAtTheLimits) {
  CameraHarness h;
  CameraController& c = h.cam();
  for (int k = 0; k < 9; ++k) c.ZoomIn();
  EXPECT_FLOAT_EQ(c.distance, 1.0f);
  c.ZoomIn();
  EXPECT_FLOAT_EQ(c.distance, 0.5f);
  c.ZoomIn();
  EXPECT_FLOAT_EQ(c.distance, 0.5f);
  EXPECT_NEAR(glm::length(h.camera().position()), 0.5f, 1e-4f);
  c.distance = 10.0f;
  for (int k = 0; k < 5; ++k) c.ZoomOut();
  EXPECT_FLOAT_EQ(c.distance, 15.0f);
  c.ZoomOut();
  EXPECT_FLOAT_EQ(c.distance, 15.0f);
  EXPECT_NEAR(c.yaw(), 25.0f, 1e-3f);  // the angles are not touched
}

TEST(CameraController, WheelZoomsWhicheverToolIsOn) {
  CameraHarness h;
  h.cam().gameObject().SetActive(false);
  h.backend.Wheel(1.0f);
  h.Frames(1);
  EXPECT_FLOAT_EQ(h.cam().distance, 9.0f);
  h.backend.Wheel(-1.0f);
  h.Frames(1);
  EXPECT_FLOAT_EQ(h.cam().distance, 10.0f);
}

TEST(CameraController, DragTurnsYawByDistanceAndClampsPitch) {
  CameraHarness h;
  CameraController& c = h.cam();
  const float axis = engine::Input::kAxisPerPixel;
  h.Drag(20, 0);
  const float turnAt10 = c.yaw() - 25.0f;
  EXPECT_NEAR(turnAt10, 20 * axis * 80 * 10 * 0.02f, 1e-3f);
  for (int k = 0; k < 5; ++k) c.ZoomOut();
  const float before = c.yaw();
  h.Drag(20, 0);
  EXPECT_NEAR((c.yaw() - before) / turnAt10, 1.5f, 1e-4f);

  // Upward movement lowers the pitch; the pitch does not depend on the distance.
  const float pitch = c.pitch();
  h.Drag(0, -10);
  EXPECT_NEAR(c.pitch(), pitch - 10 * axis * 200 * 0.02f, 1e-3f);
  h.Drag(0, -5000, 20);
  EXPECT_FLOAT_EQ(c.pitch(), -90.0f);
  EXPECT_LT(h.camera().position().y, -14.9f);  // under the character, looking straight up
  h.Drag(0, 5000, 20);
  EXPECT_FLOAT_EQ(c.pitch(), 90.0f);
  EXPECT_GT(h.camera().position().y, 14.9f);
}

TEST(CameraController, TheWheelLeavesTheCameraWhileAnyScreenIsOpen) {
  struct Case {
    const char* name;
    void (*open)(app::Scene&);
  };
  const Case cases[] = {
      {"picker", [](app::Scene& s) { s.controller->color->OpenColorPicker(); }},
      {"body parts", [](app::Scene& s) { s.controller->bodyParts->OpenBodyPartsViewer(); }},
      // Not one of the screens that stop the tools, but it covers the editor all the same.
      {"options", [](app::Scene& s) { s.screens().Open(s.view->colorOptionCanvas->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraHarness h;
    c.open(h.sceneRoot());
    for (float dy : {1.0f, -1.0f, 3.0f}) {
      h.backend.Wheel(dy);
      h.Frames(1);
      EXPECT_FLOAT_EQ(h.cam().distance, 10.0f);
    }
    EXPECT_NEAR(glm::length(h.camera().position()), 10.0f, 1e-4f);
    engine::GameObject* top = h.sceneRoot().screens().Top();
    ASSERT_NE(top, nullptr);
    h.sceneRoot().screens().Close(*top);
    h.backend.Wheel(1.0f);
    h.Frames(1);
    EXPECT_FLOAT_EQ(h.cam().distance, 9.0f) << "and zooms again once it is closed";
  }
}

TEST(CameraController, FullTurnGivesTheSameView) {
  CameraHarness h;
  const glm::vec3 start = h.camera().position();
  // 360 degrees of yaw at distance 10: 360 / (80 * 10 * 0.02) axis units.
  const float pixels = 360.0f / (80 * 10 * 0.02f) / engine::Input::kAxisPerPixel;
  h.Drag(pixels, 0, 10);
  EXPECT_NEAR(h.cam().yaw(), 385.0f, 1e-2f);  // not wrapped
  EXPECT_LT(glm::length(h.camera().position() - start), 1e-3f);
}

TEST(CameraController, DoesNotTurnWhileAModalScreenIsOpen) {
  CameraHarness h;
  engine::GameObject& screen = h.world.CreateObject("Picker");
  h.sceneRoot().controller->colorPickerObject = &screen;
  h.Drag(100, 50);
  EXPECT_NEAR(h.cam().yaw(), 25.0f, 1e-4f);
  screen.SetActive(false);
  h.Drag(100, 50);
  EXPECT_GT(h.cam().yaw(), 25.0f);
}

TEST(CameraController, ClampAngle) {
  struct Case {
    float in, out;
  } cases[] = {{-400, -40}, {400, 40}, {-360, -90}, {350, 90}, {45, 45}, {-91, -90}, {720, 90}};
  for (auto [in, out] : cases)
    EXPECT_FLOAT_EQ(CameraController::ClampAngle(in, -90, 90), out) << in;
}

TEST(CameraController, NegativeScenePitchReadsNear360AndClampsOnFirstStep) {
  AppHarness h;
  h.sceneRoot().view->camera->transform().SetLocalRotation(engine::EulerDegrees(-10.0f, 0.0f));
  h.Frames(1);
  CameraController& c = *h.sceneRoot().controller->camera;
  EXPECT_NEAR(c.pitch(), 350.0f, 1e-3f);
  h.backend.PointerDown({100, 100});
  h.Frames(1);
  EXPECT_NEAR(c.pitch(), 350.0f, 1e-3f);  // the press itself turns nothing
  h.Frames(1);                            // the first held frame takes the first step
  EXPECT_FLOAT_EQ(c.pitch(), 90.0f);
}

TEST(CameraController, APressWhereThePointerJumpedIsNoDrag) {
  // One event as a touch screen or xdotool makes it: the pointer lands and presses at once.
  CameraHarness h;
  CameraController& c = h.cam();
  h.backend.PointerMove({100, 100});
  h.Frames(1);
  h.backend.PointerMove({700, 500});
  h.backend.PointerDown({700, 500});
  h.Frames(1);
  EXPECT_NEAR(c.yaw(), 25.0f, 1e-4f);
  EXPECT_NEAR(c.pitch(), 10.0f, 1e-4f);
  h.backend.PointerMove({720, 500});  // the drag that follows turns as ever
  h.Frames(1);
  EXPECT_GT(c.yaw(), 25.0f);
  h.backend.PointerUp({720, 500});
  h.Frames(1);
}

TEST(CameraController, TouchIgnoresEachTouchsFirstMovement) {
  CameraController::touchPlatform = true;
  CameraHarness h;
  CameraController& c = h.cam();
  h.backend.Touch(1, engine::TouchPhase::Began, {100, 100});
  h.Frames(1);
  h.backend.Touch(1, engine::TouchPhase::Moved, {120, 100});
  h.backend.PointerMove({120, 100});
  h.Frames(1);
  EXPECT_NEAR(c.yaw(), 25.0f, 1e-4f);  // first movement ignored
  h.backend.Touch(1, engine::TouchPhase::Moved, {140, 100});
  h.backend.PointerMove({140, 100});
  h.Frames(1);
  EXPECT_GT(c.yaw(), 25.0f);
  const float yaw = c.yaw();
  h.Frames(1);  // held still: nothing
  EXPECT_FLOAT_EQ(c.yaw(), yaw);
  CameraController::touchPlatform = false;
}
