#pragma once
// Takes a cell's colour as the painting colour (the dropper), which brings the picker screen
// to it too. A fully transparent cell (an empty clothing cell) would give a colour that
// paints nothing visible: picking it means opaque black. A partial alpha is kept. Changes no
// cell, so its strokes are not undo steps.
#include "app/tools/Ink.h"
#include "app/tools/ToolCell.h"
#include "app/tools/ToolLoop.h"

namespace app {

class PickInk : public Ink {
 public:
  void Apply(Pixel& cell, ToolLoop& loop) override {
    Color c = toolcell::ColorOf(cell);
    if (c.a == 0.0f) c = Color{0.0f, 0.0f, 0.0f, 1.0f};
    loop.PickColor(c);
  }
  bool ChangesCells() const override { return false; }
};

}  // namespace app
