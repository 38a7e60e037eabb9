#pragma once
// Paints a cell with the painting colour (the pencil, the bucket); a cell it changed makes
// the colour the stroke's painted one.
#include "app/tools/Ink.h"
#include "app/tools/ToolCell.h"
#include "app/tools/ToolLoop.h"

namespace app {

class PaintInk : public Ink {
 public:
  void Apply(Pixel& cell, ToolLoop& loop) override {
    const Color color = loop.color();
    const Color before = toolcell::ColorOf(cell);
    toolcell::Paint(cell, color);
    if (!(toolcell::ColorOf(cell) == before)) loop.NotePainted(color);
  }
};

}  // namespace app
