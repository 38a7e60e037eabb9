#include "app/tools/BucketController.h"

#include "app/core/RootController.h"
#include "app/model/BodyPart.h"
#include "app/model/Pixel.h"
#include "app/screens/colors/ColorController.h"

namespace app {

void BucketController::Apply(Pixel& hit) {
  // The whole face edge to edge, whatever it shows now; dragging repeats it on every face
  // the pointer crosses.
  if (!hit.parent || !root->color) return;
  hit.parent->PaintAllPixels(root->color->currentColor);
}

}  // namespace app
