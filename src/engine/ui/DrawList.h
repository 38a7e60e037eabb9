#pragma once
// What the interface asks the back end to draw this frame, back to front. Rectangles are in
// window pixels from the top-left corner. The event system builds it (EventSystem::
// BuildDrawList); the graphics device draws it (GraphicsDevice::DrawUi).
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

// clang-format off
enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

// Sprite pixels at each edge of a nine-slice sprite that keep their size when the sprite is
// stretched (left, top, right, bottom; top is the sprite's upper edge on screen).
struct SliceBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
  friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
};

// A filled rectangle, tinted by `color`, showing `sprite` if set (stretched over the rect),
// cut to the left `fillAmount` of its width (1 = whole). The sprite is tinted by multiplying
// its pixels with `color`; its image rows are bottom-up (image space), so the image's top row
// (y = height - 1) is drawn at the top of the rect.
//
// Nine-slice: when `slice` is not empty, the sprite's corners are drawn unstretched at
// `sliceScale` window pixels per sprite pixel, its edges stretched along one axis and its
// middle over the rest. The builder already shrinks `sliceScale` so that the borders fit in
// the rect. The fill cut applies to the whole rect as drawn (a clip at
// rect.x + fillAmount * rect.width).
struct DrawRect {
  Rect rect;
  Color color{1, 1, 1, 1};
  const ::engine::Image* sprite = nullptr;
  float fillAmount = 1.0f;
  SliceBorder slice;
  float sliceScale = 1.0f;
  // Compares the sprite by address; its pixels are the Runner's to compare (by version).
  friend bool operator==(const DrawRect&, const DrawRect&) = default;
};

// One line (or lines split at '\n') of UTF-8 text in `rect`, aligned as asked. `caret` is the
// byte index before which a text caret is drawn (a thin bar in `color`, one line high), or -1.
// Bytes [selectionStart, selectionEnd) are highlighted with `selectionColor` behind the glyphs
// when selectionStart < selectionEnd (text fields). Text may overflow `rect`; the builder has
// already wrapped it where asked and cut text fields to what fits.
struct DrawText {
  Rect rect;
  std::string text;
  float fontSize = 16.0f;  // window pixels
  Color color{0, 0, 0, 1};
  TextAlign align = TextAlign::MiddleCenter;
  bool bold = false;
  int caret = -1;
  int selectionStart = -1, selectionEnd = -1;
  Color selectionColor{0.26f, 0.55f, 0.95f, 0.45f};
  friend bool operator==(const DrawText&, const DrawText&) = default;
};

// Narrows what later commands may draw to `rect` (PushClip / PopClip nest).
struct PushClip {
  Rect rect;
  friend bool operator==(const PushClip&, const PushClip&) = default;
};
struct PopClip {
  friend bool operator==(const PopClip&, const PopClip&) = default;
};

using DrawCommand = std::variant<DrawRect, DrawText, PushClip, PopClip>;
using DrawList = std::vector<DrawCommand>;

}  // namespace engine::ui
