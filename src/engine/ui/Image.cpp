/*
 * Turns a widget's rect into at most one draw command. AppendDraw drops what would not be visible,
 * takes the rect from DrawnRect and adds colour, fill and nine-slice scale.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/image/Image.h"

namespace engine::ui {

Rect Image::DrawnRect(const Rect& r) const {
  if (!preserveAspect || !sprite || sprite->empty() || r.width <= 0 || r.height <= 0) return r;
  const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
  Rect out = r;
  // A rect of 200 by 100 with a square sprite has ratio 2 > 1, so the width becomes 100 and x
  // moves by 50.
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / aspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  }
  return out;
}

void Image::AppendDraw(const Rect& screenRect, float scale, DrawList& out) const {
  const Color c = drawColor();
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (c.a <= 0.0f || fill <= 0.0f || screenRect.width <= 0 || screenRect.height <= 0) return;
  DrawRect cmd;
  cmd.rect = DrawnRect(screenRect);
  cmd.color = c;
  // The command holds a plain pointer, so the sprite must outlive the draw list's use.
  cmd.sprite = sprite && !sprite->empty() ? sprite.get() : nullptr;
  cmd.fillAmount = fill;
  if (cmd.sprite && !sliceBorder.empty()) {
    cmd.slice = sliceBorder;
    float s = scale / std::max(pixelsPerUnit, 1e-3f);
    // Borders wider than the rect would overlap: shrink them together.
    const float bw = sliceBorder.left + sliceBorder.right;
    const float bh = sliceBorder.top + sliceBorder.bottom;
    // Borders of 10 + 10 in a rect 15 wide limit the scale to 0.75.
    if (bw > 0) s = std::min(s, cmd.rect.width / bw);
    if (bh > 0) s = std::min(s, cmd.rect.height / bh);
    cmd.sliceScale = s;
  }
  out.emplace_back(cmd);
}

}  // namespace engine::ui
