#include "app/tools/CameraController.h"

#include <algorithm>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace app {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void CameraController::OnStart() { InitData(); }

void CameraController::InitData() {
  Scene& s = scene();
  mainCamera_ = s.view->camera;
  character_ = s.view->character;
  root_ = s.controller;
  if (mainCamera_) {
    const glm::vec3 euler = mainCamera_->transform().eulerAngles();  // each in [0, 360)
    x_ = euler.y;
    y_ = euler.x;
  }
  UpdateCamera();
}

void CameraController::UpdateCamera() {
  if (!mainCamera_ || !character_) return;
  // Pitch about x first, then yaw about y; a positive pitch looks down, a positive yaw turns
  // the view from +z towards +x.
  const glm::quat r = glm::angleAxis(x_ * kDegToRad, glm::vec3(0, 1, 0)) *
                      glm::angleAxis(y_ * kDegToRad, glm::vec3(1, 0, 0));
  const glm::vec3 offset = r * glm::vec3(0.0f, 0.0f, -distance);
  engine::Transform& t = mainCamera_->transform();
  t.SetRotation(r);
  t.SetPosition(character_->transform().position() + offset);
}

void CameraController::OnLateUpdate() { PerformRotate(); }

void CameraController::PerformRotate() {
  if (!character_) return;
  if (touchPlatform)
    RotateOnMobile();
  else
    RotateOnDesktop();
}

void CameraController::RotateOnMobile() {
  engine::Input& input = world().input();
  if (input.touchCount() == 0 || !root_ || !root_->AllowAction()) return;
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    justTouched_ = true;
  } else if (touch.phase == engine::TouchPhase::Moved && justTouched_) {
    justTouched_ = false;  // the first movement of a touch is ignored
  } else if (touch.phase == engine::TouchPhase::Moved) {
    UpdateXYVariables();
    UpdateCamera();
  }
}

void CameraController::RotateOnDesktop() {
  const engine::Input& input = world().input();
  // The movement that arrives with a press is the pointer's way to where it was pressed (a
  // touch screen's emulated mouse, a pointer that left the window and came back), not a drag:
  // counting it would spin the character on a tap of a toolbar button.
  if (input.GetMouseButtonDown()) return;
  if (input.GetMouseButton() && root_ && root_->AllowAction()) {
    UpdateXYVariables();
    UpdateCamera();
  }
}

void CameraController::UpdateXYVariables() {
  const engine::Input& input = world().input();
  x_ += input.GetAxis("Mouse X") * xSpeed * distance * 0.02f;
  y_ -= input.GetAxis("Mouse Y") * ySpeed * 0.02f;
  y_ = ClampAngle(y_, yMinLimit, yMaxLimit);
}

float CameraController::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void CameraController::ZoomIn() {
  distance = std::clamp(distance - 1.0f, distanceMin, distanceMax);
  UpdateCamera();
}

void CameraController::ZoomOut() {
  distance = std::clamp(distance + 1.0f, distanceMin, distanceMax);
  UpdateCamera();
}

}  // namespace app
