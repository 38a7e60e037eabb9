#pragma once
// The orbit camera, the fifth tool: keeps the main camera on a sphere of radius `distance`
// around the character's origin, looking at it. In rotate mode (this component enabled) a drag
// turns it: yaw `x` without bound, pitch `y` clamped to [yMinLimit, yMaxLimit]. The zoom
// operations work whichever tool is on. Its per-frame step is a late step, after every other
// component's frame work.
//
// Beside the orbit, the view's own gestures, whichever tool is on (ViewGestures, run by the
// root controller while no screen covers the editor): the wheel zooms toward the point under
// the pointer, a right- or middle-button drag or a two-finger drag pans, a pinch zooms toward
// its centre, and Home or a double-click on empty space brings back the start view. Panning
// and zooming toward a point move the point orbited (`target`) off the character's origin;
// the distance keeps its steps and limits whatever the point.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <utility>

#include "app/core/SceneElement.h"

namespace engine {
class GameObject;
}

namespace app {

class Character;
class RootController;

class CameraController : public SceneElement {
 public:
  float distance = 10.0f;
  float xSpeed = 80.0f;
  float ySpeed = 200.0f;
  float yMinLimit = -90.0f;
  float yMaxLimit = 90.0f;
  float distanceMin = 0.5f;
  float distanceMax = 15.0f;

  void ZoomIn();
  void ZoomOut();
  // One zoom step (`steps` > 0 nearer, < 0 farther) that keeps the point under `screenPoint`
  // (the model's, or on the plane through the target facing the camera) where it is.
  void ZoomToward(glm::vec2 screenPoint, int steps);
  // The distance times `factor`, within the limits, toward the point under `screenPoint`.
  void ScaleToward(glm::vec2 screenPoint, float factor);
  // Moves the view so that what lies at the target's depth follows a pointer movement of
  // `pixels` (window pixels, y down).
  void Pan(glm::vec2 pixels);
  // The start view: the angles read at start, the initial distance, the character's origin.
  void ResetView();
  // The wheel, the pan buttons, Home, a double-click and two fingers; see above.
  void ViewGestures();
  // The point orbited, in world space.
  glm::vec3 target() const;
  // Longest time between the presses of a double-click, and their farthest apart (pixels).
  static constexpr float kDoubleClickSeconds = 0.5f;
  static constexpr float kDoubleClickSlop = 6.0f;
  // Wraps once by 360 below -360 or above 360, then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  // Touch platforms (the phone) turn by the first finger, others by the held pointer button.
#if defined(__ANDROID__)
  static inline bool touchPlatform = true;
#else
  static inline bool touchPlatform = false;
#endif

  float yaw() const { return x_; }
  float pitch() const { return y_; }

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void InitData();
  void UpdateCamera();
  void PerformRotate();
  void RotateOnMobile();
  void RotateOnDesktop();
  void UpdateXYVariables();
  // The point of the model under a screen point, or of the target's plane facing the camera.
  glm::vec3 PointUnder(glm::vec2 screenPoint);
  // Places the camera `newDistance` from a target moved so that `fixed` keeps its screen place.
  void ScaleAbout(glm::vec3 fixed, float newDistance);
  void TwoFingers();
  void DoubleClick();

  bool justTouched_ = true;
  glm::vec3 pan_{0.0f};  // the target's offset from the character's origin
  float startX_ = 0.0f, startY_ = 0.0f, startDistance_ = 10.0f;
  // The last two-finger frame: its fingers, centre and spread.
  struct Pinch {
    std::int64_t first = 0, second = 0;
    glm::vec2 centre{0.0f};
    float spread = 0.0f;
  };
  std::optional<Pinch> pinch_;
  bool twoFingers_ = false;  // a second finger came since the screen was last free of fingers
  // The last press on empty space that could begin a double-click.
  std::optional<std::pair<float, glm::vec2>> emptyPress_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  engine::GameObject* mainCamera_ = nullptr;
  Character* character_ = nullptr;
  RootController* root_ = nullptr;
};

}  // namespace app
