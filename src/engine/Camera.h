#pragma once
// A perspective camera on its GameObject's transform. Screen points are window pixels from the
// top-left; the viewport is the World's screen, or the part of it that `viewport` names (the
// picture is framed for that part and lies in it; what it draws is not cut there).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.05f;
  float farClip = 200.0f;
  // The part of the window the picture is framed for: x, y (top-left corner), z = width,
  // w = height, in window pixels; a width or height of 0 is the whole window.
  glm::vec4 viewport{0.0f};

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  // The same matrices for a camera at `position` turned by `rotation`, and for a viewport of
  // width / height `aspect` (pictures, which are square whatever the window is).
  static glm::mat4 ViewMatrixAt(const glm::vec3& position, const glm::quat& rotation);
  static glm::mat4 Perspective(float fieldOfView, float aspect, float nearClip, float farClip);
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
  // The ray from the camera through a screen point (window pixels, top-left origin).
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  // World point to window pixels (top-left origin); z is the depth along the view direction.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

 protected:
  void OnCreate() override;

 private:
  glm::vec2 ViewportSize() const;
};

}  // namespace engine
