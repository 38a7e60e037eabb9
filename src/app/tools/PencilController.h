#pragma once
// The pencil: while the primary button is held it paints the cell under the pointer with the
// current colour, and joins it to the last painted cell of the same face with a straight run
// (SmartPaint), so fast strokes leave no gaps. The per-frame step is PaintTool's; a release,
// over the interface or not, ends the stroke, and in a release frame nothing is painted.
#include "app/tools/PaintTool.h"

namespace app {

class ColorController;

class PencilController : public PaintTool {
 public:
  ColorController* color = nullptr;
  Pixel* lastPixelPainted = nullptr;

 protected:
  void OnStart() override;
  void Apply(Pixel& hit) override;
  bool OnRelease() override;

 private:
  void SmartPaint(Pixel* pixel);
};

}  // namespace app
