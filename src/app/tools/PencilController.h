#pragma once
// The pencil: while the primary button is held it paints the cell under the pointer with the
// current colour, and joins it to the last painted cell of the same face with a straight run
// (SmartPaint), so fast strokes leave no gaps.
#include "app/core/SceneElement.h"

namespace app {

class ColorController;
class Pixel;
class RootController;

class PencilController : public SceneElement {
 public:
  ColorController* color = nullptr;
  RootController* root = nullptr;
  Pixel* lastPixelPainted = nullptr;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool IsPointerOverUIObject();
  void SmartPaint(Pixel* pixel);
};

}  // namespace app
