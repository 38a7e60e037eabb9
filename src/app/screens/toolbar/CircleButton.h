#pragma once
// A round toolbar button with a selector ring shown while its tool is selected.
#include "app/core/SceneElement.h"

namespace engine::ui {
class Image;
}

namespace app {

class CircleButton : public SceneElement {
 public:
  engine::ui::Image* selectorRing = nullptr;
  void MarkSelected();
  void MarkDeselected();
};

}  // namespace app
