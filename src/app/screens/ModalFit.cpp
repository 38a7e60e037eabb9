/*
 * Works out a canvas's scale from the window's size in points, at start and on each update.
 */
#include "app/screens/ModalFit.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace app {

void ModalFit::Fit() {
  if (!canvas || panelSize.x <= 0.0f || panelSize.y <= 0.0f) return;
  const engine::Screen& screen = world().screen();
  const float dpi = screen.dpiScale > 0.0f ? screen.dpiScale : 1.0f;
  const glm::vec2 points = glm::vec2(screen.size) / dpi;
  // With margin 12, a 400-unit card in a 324-point-wide window gives 300 / 400 = 0.75.
  const float fit = std::min(
      {1.0f, (points.x - 2.0f * margin) / panelSize.x, (points.y - 2.0f * margin) / panelSize.y});
  canvas->scaleFactor = std::isfinite(fit) ? std::max(fit, 0.25f) : 1.0f;
}

}  // namespace app
