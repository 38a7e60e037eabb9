#pragma once
// Keeps a covering screen's card inside the window: it scales the whole canvas down (never
// up) when the window, in points, is too small for the card and a margin, so text and widgets
// shrink together instead of being cut off. The colour screens and the dialogs carry one on
// their canvas object; it runs while its screen is shown.
#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace engine::ui {
class Canvas;
}

namespace app {

class ModalFit : public engine::Component {
 public:
  engine::ui::Canvas* canvas = nullptr;
  glm::vec2 panelSize{0.0f};  // canvas units at scale factor 1
  float margin = 12.0f;       // canvas units kept free on each side

 protected:
  void OnStart() override { Fit(); }
  void OnUpdate() override { Fit(); }

 private:
  void Fit();
};

}  // namespace app
