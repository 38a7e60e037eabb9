#pragma once
// Paints a cell with the painting colour (the pencil, the bucket).
#include "app/tools/Ink.h"
#include "app/tools/ToolCell.h"
#include "app/tools/ToolLoop.h"

namespace app {

class PaintInk : public Ink {
 public:
  void Apply(Pixel& cell, ToolLoop& loop) override { toolcell::Paint(cell, loop.color()); }
};

}  // namespace app
