#pragma once
// Lightens a cell (the shade tool's "Lighten" mode): its HSV value up by one step (0.08 of
// the 0..1 value), clamped at 1; a cell already at full value loses that step of saturation
// instead, so that strokes over a colour reach white. At most once per cell per stroke, alpha
// kept; a fully transparent cell (an empty clothing cell) is left alone.
#include <algorithm>

#include "app/tools/Ink.h"
#include "app/tools/ToolCell.h"
#include "app/tools/ToolLoop.h"
#include "engine/ui/HsvColorPicker.h"

namespace app {

class LightenInk : public Ink {
 public:
  static constexpr float kStep = 0.08f;

  void Apply(Pixel& cell, ToolLoop& loop) override {
    const Color c = toolcell::ColorOf(cell);
    if (c.a == 0.0f || !loop.FirstTouch(cell)) return;
    engine::ui::Hsv hsv = engine::ui::RgbToHsv(c);
    if (hsv.v >= 1.0f)
      hsv.s = std::max(0.0f, hsv.s - kStep);
    else
      hsv.v = std::min(1.0f, hsv.v + kStep);
    toolcell::Paint(cell, engine::ui::HsvToRgb(hsv, c.a));
  }
};

}  // namespace app
