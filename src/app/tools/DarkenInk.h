#pragma once
// Darkens a cell (the shade tool's "Darken" mode): its HSV value down by one step (0.08 of
// the 0..1 value), clamped at 0, so black stays black. At most once per cell per stroke, alpha
// kept; a fully transparent cell (an empty clothing cell) is left alone.
#include <algorithm>

#include "app/tools/Ink.h"
#include "app/tools/ToolCell.h"
#include "app/tools/ToolLoop.h"
#include "engine/ui/HsvColorPicker.h"

namespace app {

class DarkenInk : public Ink {
 public:
  static constexpr float kStep = 0.08f;

  void Apply(Pixel& cell, ToolLoop& loop) override {
    const Color c = toolcell::ColorOf(cell);
    if (c.a == 0.0f || !loop.FirstTouch(cell)) return;
    engine::ui::Hsv hsv = engine::ui::RgbToHsv(c);
    hsv.v = std::max(0.0f, hsv.v - kStep);
    toolcell::Paint(cell, engine::ui::HsvToRgb(hsv, c.a));
  }
};

}  // namespace app
