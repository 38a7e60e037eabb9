/*
 * Resets the stroke's shared state at each press and hands picked colours to the selection.
 */
#include "app/tools/ToolLoop.h"

namespace app {

bool ToolLoop::PickColor(const Color& color) {
  if (!colors_) return false;
  colors_->Set(color, ColorOrigin::Picked);
  return true;
}

void ToolLoop::Begin() {
  ++strokes_;
  touched_.clear();
  painted_.reset();
  random_.seed(strokes_);
}

}  // namespace app
