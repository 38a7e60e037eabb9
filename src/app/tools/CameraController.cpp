#include "app/tools/CameraController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "app/tools/CellSurface.h"
#include "app/tools/ToolBox.h"
#include "app/tools/ToolPointer.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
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
  startX_ = x_;
  startY_ = y_;
  startDistance_ = distance;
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
  t.SetPosition(target() + offset);
}

glm::vec3 CameraController::target() const {
  return (character_ ? character_->transform().position() : glm::vec3(0.0f)) + pan_;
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
  // Two fingers pan and pinch (ViewGestures); the orbit waits until every finger has lifted.
  if (twoFingers_ || input.touchCount() > 1) return;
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

glm::vec3 CameraController::PointUnder(glm::vec2 screenPoint) {
  const engine::Ray ray = CellRay(world(), screenPoint);
  if (const auto hit = world().physics().Raycast(ray)) return hit->point;
  const glm::vec3 forward =
      mainCamera_ ? mainCamera_->transform().rotation() * glm::vec3(0, 0, 1) : glm::vec3(0, 0, 1);
  const float along = glm::dot(ray.direction, forward);
  if (along <= 1e-6f) return target();
  return ray.origin + ray.direction * (glm::dot(target() - ray.origin, forward) / along);
}

void CameraController::ScaleAbout(glm::vec3 fixed, float newDistance) {
  if (!mainCamera_ || !character_ || distance <= 0.0f) return;
  // With the angles and the field of view kept, scaling the camera's place about `fixed` keeps
  // `fixed` where it was on the screen; the target scales about it the same way.
  const float k = newDistance / distance;
  pan_ = fixed + (target() - fixed) * k - character_->transform().position();
  distance = newDistance;
  UpdateCamera();
}

void CameraController::ZoomToward(glm::vec2 screenPoint, int steps) {
  const float next = std::clamp(distance - static_cast<float>(steps), distanceMin, distanceMax);
  if (next != distance) ScaleAbout(PointUnder(screenPoint), next);
}

void CameraController::ScaleToward(glm::vec2 screenPoint, float factor) {
  if (!(factor > 0.0f)) return;
  const float next = std::clamp(distance * factor, distanceMin, distanceMax);
  if (next != distance) ScaleAbout(PointUnder(screenPoint), next);
}

void CameraController::Pan(glm::vec2 pixels) {
  if (!mainCamera_ || !character_) return;
  const engine::Camera* lens = mainCamera_->GetComponent<engine::Camera>();
  const float fov = lens ? lens->fieldOfView : 60.0f;
  // The height of the part of the window the model is drawn in.
  const float height = lens && lens->viewport.w > 0.0f
                           ? lens->viewport.w
                           : static_cast<float>(std::max(world().screen().size.y, 1));
  // What lies at the target's depth moves with the pointer: the camera goes the other way.
  const float perPixel = 2.0f * distance * std::tan(fov * 0.5f * kDegToRad) / height;
  const glm::quat r = mainCamera_->transform().rotation();
  pan_ += (r * glm::vec3(-pixels.x, pixels.y, 0.0f)) * perPixel;
  UpdateCamera();
}

void CameraController::ResetView() {
  x_ = startX_;
  y_ = startY_;
  distance = startDistance_;
  pan_ = glm::vec3(0.0f);
  UpdateCamera();
}

void CameraController::ViewGestures() {
  engine::Input& input = world().input();
  // Over the 2D view (or in a pan of its own) the wheel and the pan buttons are the view's.
  const CellSurface* surface = root_ && root_->tools ? root_->tools->surface() : nullptr;
  const bool elsewhere = surface && surface->TakesGestures(input.pointerPosition());
  if (!elsewhere && input.wheel() > 0.0f) ZoomToward(input.pointerPosition(), 1);
  if (!elsewhere && input.wheel() < 0.0f) ZoomToward(input.pointerPosition(), -1);
  if (input.GetKeyDown(engine::Key::Home)) ResetView();
  for (const engine::MouseButton b : {engine::MouseButton::Right, engine::MouseButton::Middle}) {
    // As the orbit: the movement that comes with the press is no drag.
    if (!elsewhere && input.GetMouseButton(b) && !input.GetMouseButtonDown(b)) {
      Pan({input.GetAxis("Mouse X") / engine::Input::kAxisPerPixel,
           -input.GetAxis("Mouse Y") / engine::Input::kAxisPerPixel});
      break;
    }
  }
  TwoFingers();
  DoubleClick();
}

void CameraController::TwoFingers() {
  const engine::Input& input = world().input();
  if (input.touchCount() == 0) twoFingers_ = false;
  if (input.touchCount() < 2) {
    pinch_.reset();
    return;
  }
  twoFingers_ = true;
  const engine::Touch& a = input.GetTouch(0);
  const engine::Touch& b = input.GetTouch(1);
  const Pinch now{a.fingerId, b.fingerId, (a.position + b.position) * 0.5f,
                  glm::length(a.position - b.position)};
  if (pinch_ && pinch_->first == now.first && pinch_->second == now.second) {
    Pan(now.centre - pinch_->centre);
    // Fingers twice as far apart: half the distance.
    if (pinch_->spread > 1.0f && now.spread > 1.0f)
      ScaleToward(now.centre, pinch_->spread / now.spread);
  }
  pinch_ = now;
}

void CameraController::DoubleClick() {
  engine::Input& input = world().input();
  if (!input.GetMouseButtonDown()) return;
  const glm::vec2 at = input.pointerPosition();
  const bool empty = !PointerOverInterface(world()) &&
                     !world().physics().Raycast(CellRay(world(), at)).has_value();
  const float now = world().time().time();
  if (!empty) {
    emptyPress_.reset();
    return;
  }
  if (emptyPress_ && now - emptyPress_->first <= kDoubleClickSeconds &&
      glm::length(at - emptyPress_->second) <= kDoubleClickSlop) {
    emptyPress_.reset();
    ResetView();
    return;
  }
  emptyPress_ = std::make_pair(now, at);
}

}  // namespace app
