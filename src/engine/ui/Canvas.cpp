/*
 * Computes how many window pixels one canvas unit covers and, from that, the canvas size in units.
 * scale() and size() both rely on ScaleFor with the world's current screen, so they agree with
 * each other.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine::ui {

namespace {
constexpr float kMinScale = 1e-3f;
}  // namespace

float Canvas::ScaleFor(const Screen& screen) const {
  float s = 1.0f;
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
    const float dpi = screen.dpiScale > 0.0f ? screen.dpiScale : 1.0f;
    s = dpi * scaleFactor;
  } else {
    // A minimised window (0 pixels) or an unset reference would give log2(0).
    const float w = static_cast<float>(std::max(screen.size.x, 1));
    const float h = static_cast<float>(std::max(screen.size.y, 1));
    const float refW = std::max(referenceResolution.x, 1.0f);
    const float refH = std::max(referenceResolution.y, 1.0f);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite ratios cancel: a 1600x300 window against 800x600 gives 1
    // and -1, so a match of 0.5 yields scale 1.
    const float logW = std::log2(w / refW), logH = std::log2(h / refH);
    s = std::exp2(logW + (logH - logW) * match);
  }
  // A zero or negative scaleFactor ends at kMinScale, so size() can divide by the result.
  return std::isfinite(s) ? std::max(s, kMinScale) : 1.0f;
}

float Canvas::scale() const { return ScaleFor(world().screen()); }

glm::vec2 Canvas::size() const {
  const Screen& screen = world().screen();
  return glm::vec2(std::max(screen.size.x, 0), std::max(screen.size.y, 0)) / scale();
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::OnCreate() { world().NoteActivityChanged(); }

}  // namespace engine::ui
