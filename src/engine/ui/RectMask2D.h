#pragma once
// Clips what its object's subtree draws, and where the pointer can hit it, to the object's
// rect (a scrolling list, a text field's text area). Nested masks narrow each other. The
// EventSystem's walk applies it; it has no settings.
#include "engine/Component.h"

namespace engine::ui {

class RectMask2D : public Component {
  VX_COPYABLE_COMPONENT(RectMask2D)
 public:
  RectMask2D() = default;
};

}  // namespace engine::ui
