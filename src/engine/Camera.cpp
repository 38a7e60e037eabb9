/*
 * Builds view and projection matrices from the object's transform and the camera's lens fields,
 * and converts between window pixels and world space with their product. Nothing is cached, so a
 * call uses the current transform, window size and viewport. Both conversions work in whole-window
 * coordinates, because ProjectionMatrix has already placed a partial viewport there.
 */
#include "engine/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

void Camera::OnCreate() { world().AddCamera(this); }

glm::vec2 Camera::ViewportSize() const {
  const glm::ivec2 s = gameObject().world().screen().size;
  // At least 1 by 1, so dividing by either side stays defined for an empty window.
  return {std::max(s.x, 1), std::max(s.y, 1)};
}

glm::mat4 Camera::ViewMatrixAt(const glm::vec3& position, const glm::quat& rotation) {
  // The camera's frame without scale: x right, y up, z forward (left-handed view space).
  const glm::mat4 frame = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::inverse(frame);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  return ViewMatrixAt(t.position(), t.rotation());
}

glm::mat4 Camera::Perspective(float fieldOfView, float aspect, float nearClip, float farClip) {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const glm::vec2 screen = ViewportSize();
  if (!(viewport.z > 0.0f && viewport.w > 0.0f))
    return Perspective(fieldOfView, screen.x / screen.y, nearClip, farClip);
  // Framed for the viewport's shape, then its clip space moved onto the viewport's place in
  // the window's (y up in clip space, down in window pixels).
  const glm::mat4 lens = Perspective(fieldOfView, viewport.z / viewport.w, nearClip, farClip);
  const float sx = viewport.z / screen.x, sy = viewport.w / screen.y;
  // Window 800 wide, viewport x 400 and width 400: sx = 0.5, tx = 1200 / 800 - 1 = 0.5, so the
  // picture spans clip x 0 to 1.
  const float tx = (2.0f * viewport.x + viewport.z) / screen.x - 1.0f;
  const float ty = 1.0f - (2.0f * viewport.y + viewport.w) / screen.y;
  glm::mat4 place(1.0f);
  place[0][0] = sx;
  place[1][1] = sy;
  place[3][0] = tx;
  place[3][1] = ty;
  return place * lens;
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
  const glm::vec2 v = ViewportSize();
  const glm::vec2 ndc{2.0f * screenPoint.x / v.x - 1.0f, 1.0f - 2.0f * screenPoint.y / v.y};
  const glm::mat4 inv = glm::inverse(ViewProjection());
  // Depth runs from -1 to 1 in this projection, so the ray starts on the near plane, not at the
  // camera's position.
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec2 v = ViewportSize();
  const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // clip.w equals view-space z here; x and y are meaningful only where it is positive.
  return {(ndc.x + 1.0f) * 0.5f * v.x, (1.0f - ndc.y) * 0.5f * v.y, clip.w};
}

}  // namespace engine
