#pragma once
// The eraser: while the primary button is held, clears the cell under the pointer (base
// cells become opaque white, clothing cells transparent). The per-frame step is PaintTool's.
#include "app/tools/PaintTool.h"

namespace app {

class EraserController : public PaintTool {
 protected:
  void Apply(Pixel& hit) override;
};

}  // namespace app
