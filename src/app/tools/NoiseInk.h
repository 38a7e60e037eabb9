#pragma once
// Paints a cell with noise (the shade tool's "Noise" mode): the painting colour with its HSV
// value moved by a uniform random amount within +-0.06 (of the 0..1 value), clamped, drawn
// anew for each cell from the stroke's seeded generator, so the same strokes give the same
// cells. At most once per cell per stroke (a held pointer does not keep re-rolling its cell);
// the painting colour's alpha. With the mirror on, a partner takes its source's colour.
#include <algorithm>

#include "app/tools/Ink.h"
#include "app/tools/ToolCell.h"
#include "app/tools/ToolLoop.h"
#include "engine/ui/HsvColorPicker.h"

namespace app {

class NoiseInk : public Ink {
 public:
  static constexpr float kSpread = 0.06f;

  // The value offset for one draw of the generator: its output mapped linearly onto
  // [-kSpread, kSpread] (written out, not a std:: distribution, so it is the same everywhere).
  static float Offset(std::minstd_rand::result_type draw) {
    constexpr auto lo = std::minstd_rand::min(), hi = std::minstd_rand::max();
    const float unit = static_cast<float>(draw - lo) / static_cast<float>(hi - lo);
    return (2.0f * unit - 1.0f) * kSpread;
  }

  void Apply(Pixel& cell, ToolLoop& loop) override {
    if (!loop.FirstTouch(cell)) return;
    const Color base = loop.color();
    engine::ui::Hsv hsv = engine::ui::RgbToHsv(base);
    hsv.v = std::clamp(hsv.v + Offset(loop.random()()), 0.0f, 1.0f);
    toolcell::Paint(cell, engine::ui::HsvToRgb(hsv, base.a));
  }
  // A mirrored cell takes its source's value, so the two sides match.
  void ApplyMirrored(Pixel& partner, const Pixel& source, ToolLoop& loop) override {
    if (!loop.FirstTouch(partner)) return;
    toolcell::Paint(partner, toolcell::ColorOf(source));
  }
};

}  // namespace app
