#include "app/tools/EraserController.h"

#include "app/model/Pixel.h"
#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "app/tools/ToolPointer.h"
#include "engine/Camera.h"
#include "engine/World.h"

namespace app {

void EraserController::OnStart() { root = scene().controller; }

bool EraserController::IsPointerOverUIObject() { return PointerOverInterface(world()); }

void EraserController::OnUpdate() {
  engine::Input& input = world().input();
  if (IsPointerOverUIObject()) return;
  const engine::Ray ray = CellRay(world(), input.pointerPosition());
  if (!input.GetMouseButton() || !root || !root->AllowAction()) return;
  if (Pixel* hit = CastForCell(world(), ray)) Apply(*hit);
}

// Base cells turn opaque white, clothing cells transparent (still hit, no longer drawn).
void EraserController::Apply(Pixel& hit) { hit.Erase(); }

}  // namespace app
