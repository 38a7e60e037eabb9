#include "app/tools/DropperController.h"

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Pixel.h"
#include "app/screens/colors/ColorController.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"

namespace app {

void DropperController::Apply(Pixel& hit) {
  Color c = hit.GetColor();
  // A fully transparent cell (an empty clothing cell) would give a colour that paints
  // nothing visible; picking it means black. A partial alpha is kept as it is.
  if (c.a == 0.0f) c = Color{0.0f, 0.0f, 0.0f, 1.0f};
  if (root->color) root->color->UpdateCurrentColor(c);
  if (ColorPickerNewCanvas* picker = scene().view->colorPickerNew) picker->SyncOutsideColor(c);
}

}  // namespace app
