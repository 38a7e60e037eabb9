#pragma once
// The bucket: while the primary button is held, gives the whole face under the pointer the
// current colour (not a flood fill: one face, edge to edge). The per-frame step is PaintTool's.
#include "app/tools/PaintTool.h"

namespace app {

class BucketController : public PaintTool {
 protected:
  void Apply(Pixel& hit) override;
};

}  // namespace app
