#pragma once
// The dropper: while the primary button is held, makes the colour of the cell under the
// pointer the current colour (a fully transparent cell gives opaque black) and brings the
// picker screen to it. The per-frame step is PaintTool's.
#include "app/tools/PaintTool.h"

namespace app {

class DropperController : public PaintTool {
 protected:
  void Apply(Pixel& hit) override;
  // Picking a colour changes no cell.
  bool RecordsSteps() const override { return false; }
};

}  // namespace app
