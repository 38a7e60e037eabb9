#pragma once
// The hover hint of buttons (Button::tooltip; the app lists keyboard shortcuts there). The
// EventSystem feeds it the hovered button each frame; it shows once the pointer has rested
// on the button for `delay` seconds with no button held, stays while the pointer stays on
// the button, and hides on a press or when the pointer leaves. A touch never shows it (a
// finger cannot hover). It is drawn last, over every canvas, near the pointer and kept inside
// the window.
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

class Button;

struct TooltipStyle {
  float delay = 0.6f;  // seconds of rest before showing
  Color background{0.11f, 0.12f, 0.14f, 0.94f};
  Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
  float fontSize = 14.0f;          // canvas units of the button's canvas
  float padding = 6.0f;            // canvas units around the text
  float cornerRadius = 4.0f;       // canvas units
  glm::vec2 offset{14.0f, 22.0f};  // canvas units from the pointer to the tip's top-left
};

class Tooltip {
 public:
  TooltipStyle style;

  struct Frame {
    Button* hovered = nullptr;  // the hover target, if it is a Button
    glm::vec2 pointer{0.0f};    // window pixels
    bool moved = false, pressed = false, touch = false;
    float now = 0.0f;  // seconds
  };
  void Update(const Frame& frame);

  bool visible() const { return visible_; }
  // When the hint will show if the pointer stays at rest (clock seconds), while it waits to.
  std::optional<float> showTime() const;
  // The text shown (empty when hidden).
  std::string text() const;
  void AppendDraw(glm::vec2 windowSize, DrawList& out) const;

 private:
  Button* owner_ = nullptr;
  float restStart_ = 0.0f;
  bool visible_ = false, blocked_ = false;
  glm::vec2 anchor_{0.0f};  // window pixels: the pointer when it showed
};

}  // namespace engine::ui
