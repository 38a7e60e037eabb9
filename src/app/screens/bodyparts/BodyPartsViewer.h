#pragma once
// The body-parts viewer: one button per body part that hides or shows it; each part's image
// is green while the part is shown and red while hidden (by the part's own flag), and carries
// a mark that says the same without colour: a check while shown, a cross while hidden.
#include <array>
#include <memory>

#include "app/core/SceneElement.h"
#include "app/visibility/BodyPartsController.h"
#include "engine/Color.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace app {

class BodyPartsViewer : public SceneElement, public BodyPartsScreen {
 public:
  engine::ui::Image *head = nullptr, *body = nullptr, *leftArm = nullptr, *rightArm = nullptr,
                    *leftLeg = nullptr, *rightLeg = nullptr;
  // The marks of the six parts, in the order of the images above; their pictures. Set in
  // the scene.
  std::array<engine::ui::Image*, 6> marks{};
  std::shared_ptr<engine::Image> shownMark, hiddenMark;

  engine::GameObject& ScreenObject() override { return gameObject(); }
  void Refresh() override;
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
