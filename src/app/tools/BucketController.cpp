#include "app/tools/BucketController.h"

#include "app/model/BodyPart.h"
#include "app/screens/colors/ColorController.h"
#include "app/model/Pixel.h"
#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "app/tools/ToolPointer.h"
#include "engine/Camera.h"
#include "engine/World.h"

namespace app {

void BucketController::OnStart() { root = scene().controller; }

bool BucketController::IsPointerOverUIObject() { return PointerOverInterface(world()); }

void BucketController::OnUpdate() {
  engine::Input& input = world().input();
  if (IsPointerOverUIObject()) return;
  const engine::Ray ray = CellRay(world(), input.pointerPosition());
  if (!input.GetMouseButton() || !root || !root->AllowAction()) return;
  if (Pixel* hit = CastForCell(world(), ray)) Apply(*hit);
}

void BucketController::Apply(Pixel& hit) {
  // The whole face edge to edge, whatever it shows now; dragging repeats it on every face
  // the pointer crosses.
  if (!hit.parent || !root->color) return;
  hit.parent->PainAllPixels(root->color->currentColor);
}

}  // namespace app
