#pragma once
// The body-parts viewer: one button per body part that hides or shows it; each part's image
// is green while the part is shown and red while hidden (by the part's own flag).
#include "app/core/SceneElement.h"
#include "engine/Color.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}

namespace app {

class BodyPartsViewer : public SceneElement {
 public:
  engine::ui::Image *head = nullptr, *body = nullptr, *leftArm = nullptr, *rightArm = nullptr,
                    *leftLeg = nullptr, *rightLeg = nullptr;

  void Refresh();
  static engine::Color GetColor(const engine::GameObject* part);
  static void Toggle(engine::GameObject* part);
  void ToggleHead();
  void ToggleBody();
  void ToggleLeftArm();
  void ToggleRightArm();
  void ToggleLeftLeg();
  void ToggleRightLeg();
  void ClickButtonOk();
};

}  // namespace app
