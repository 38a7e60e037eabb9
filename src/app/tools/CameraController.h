#pragma once
// The orbit camera, the fifth tool: keeps the main camera on a sphere of radius `distance`
// around the character's origin, looking at it. In rotate mode (this component enabled) a drag
// turns it: yaw `x` without bound, pitch `y` clamped to [yMinLimit, yMaxLimit]. The zoom
// operations work whichever tool is on. Its per-frame step is a late step, after every other
// component's frame work.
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

  bool justTouched_ = true;
  float x_ = 0.0f;
  float y_ = 0.0f;
  engine::GameObject* mainCamera_ = nullptr;
  Character* character_ = nullptr;
  RootController* root_ = nullptr;
};

}  // namespace app
