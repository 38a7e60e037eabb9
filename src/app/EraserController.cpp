/*
 * Erases the cell under the pointer in each update where the mouse button reads as down, unless
 * the pointer is over the interface or the root controller forbids actions.
 */
#include "app/EraserController.h"

#include "app/Pixel.h"
#include "app/RootController.h"
#include "app/Scene.h"
#include "app/ToolPointer.h"
#include "engine/Camera.h"
#include "engine/World.h"

namespace app {

void EraserController::OnStart() { root = scene().controller; }

bool EraserController::IsPointerOverUIObject() { return PointerOverInterface(world()); }

void EraserController::OnUpdate() {
  engine::Input& input = world().input();
  if (IsPointerOverUIObject()) return;
  const engine::Ray ray = CellRay(world(), input.pointerPosition());
  // `root` stays null until OnStart has run, so it is tested before AllowAction.
  if (!input.GetMouseButton() || !root || !root->AllowAction()) return;
  if (Pixel* hit = CastForCell(world(), ray)) Apply(*hit);
}

// Base cells turn opaque white, clothing cells transparent (still hit, no longer drawn).
void EraserController::Apply(Pixel& hit) { hit.Erase(); }

}  // namespace app
