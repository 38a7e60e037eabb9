#pragma once
// The root of a tree of UI objects drawn over the 3D view (screen-space overlay). It sets the
// tree's scale, window pixels per canvas unit, so that layouts written in canvas units fit
// every window size and DPI; the root object's rect is the whole canvas, whatever its own
// RectTransform says. The EventSystem draws and casts root canvases in sortOrder (higher on
// top); among equal orders the one raised last is on top, and those never raised go by
// creation, below the raised ones. A Canvas below another Canvas is not a root: it is laid out
// and drawn as part of the outer tree, and its own settings are not used.
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace engine {
struct Screen;
}

namespace engine::ui {

enum class CanvasScaleMode {
  // scale = screen dpiScale * scaleFactor: widgets keep their physical size.
  ConstantPixelSize,
  // The canvas is referenceResolution scaled to the window: scale = 2^lerp(log2(window width /
  // reference width), log2(window height / reference height), matchWidthOrHeight).
  ScaleWithScreenSize,
};

class Canvas : public Component {
  VX_COPYABLE_COMPONENT(Canvas)
 public:
  Canvas() = default;

  int sortOrder = 0;
  // Set by whoever brings the canvas forward (the app's screen stack) to a value above every
  // earlier one; 0: never raised.
  std::uint64_t raised = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;                       // ConstantPixelSize only
  glm::vec2 referenceResolution{800.0f, 600.0f};  // ScaleWithScreenSize only, canvas units
  float matchWidthOrHeight = 0.0f;                // 0 follows the width, 1 the height

  // Window pixels per canvas unit for the world's current screen; always > 0.
  float scale() const;
  // The canvas in canvas units (window size / scale).
  glm::vec2 size() const;
  // No Canvas on any ancestor.
  bool isRootCanvas() const;

  // The scale rule on its own, for a given screen.
  float ScaleFor(const Screen& screen) const;

 protected:
  // Tells the world's activity version, which the EventSystem's canvas list is keyed on.
  void OnCreate() override;
};

}  // namespace engine::ui
