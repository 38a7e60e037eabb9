#pragma once
// What the interface asks the back end to draw this frame, back to front. Rectangles are in
// window pixels from the top-left corner.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/Color.h"

namespace engine {
class Image;
}

namespace engine::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(float px, float py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// A filled rectangle, tinted by `color`, showing `sprite` if set (stretched over the rect),
// cut to the left `fillAmount` of its width (1 = whole).
struct DrawRect {
  Rect rect;
  Color color{1, 1, 1, 1};
  const Image* sprite = nullptr;
  float fillAmount = 1.0f;
};

// One line (or lines split at '\n') of UTF-8 text in `rect`, aligned as asked. `caret` is the
// byte index before which a text caret is drawn, or -1.
struct DrawText {
  Rect rect;
  std::string text;
  float fontSize = 16.0f;  // window pixels
  Color color{0, 0, 0, 1};
  TextAlign align = TextAlign::MiddleCenter;
  bool bold = false;
  int caret = -1;
};

// Narrows what later commands may draw to `rect` (PushClip / PopClip nest).
struct PushClip {
  Rect rect;
};
struct PopClip {};

using DrawCommand = std::variant<DrawRect, DrawText, PushClip, PopClip>;
using DrawList = std::vector<DrawCommand>;

}  // namespace engine::ui
