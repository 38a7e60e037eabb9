#pragma once
// Clears a cell (the eraser): base cells become opaque white, clothing cells transparent.
#include "app/tools/Ink.h"
#include "app/tools/ToolCell.h"

namespace app {

class EraseInk : public Ink {
 public:
  void Apply(Pixel& cell, ToolLoop&) override { toolcell::Erase(cell); }
};

}  // namespace app
