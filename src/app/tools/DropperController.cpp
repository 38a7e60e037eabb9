#include "app/tools/DropperController.h"

#include "app/screens/colors/ColorController.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/model/Pixel.h"
#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/tools/ToolPointer.h"
#include "engine/Camera.h"
#include "engine/World.h"

namespace app {

void DropperController::OnStart() { root = scene().controller; }

bool DropperController::IsPointerOverUIObject() { return PointerOverInterface(world()); }

void DropperController::OnUpdate() {
  engine::Input& input = world().input();
  if (IsPointerOverUIObject()) return;
  const engine::Ray ray = CellRay(world(), input.pointerPosition());
  if (!input.GetMouseButton() || !root || !root->AllowAction()) return;
  if (Pixel* hit = CastForCell(world(), ray)) Apply(*hit);
}

void DropperController::Apply(Pixel& hit) {
  Color c = hit.GetColor();
  // A fully transparent cell (an empty clothing cell) would give a colour that paints
  // nothing visible; picking it means black. A partial alpha is kept as it is.
  if (c.a == 0.0f) c = Color{0.0f, 0.0f, 0.0f, 1.0f};
  if (root->color) root->color->UpdateCurrentColor(c);
  if (ColorPickerNewCanvas* picker = scene().view->colorPickerNew) picker->SyncOutsideColor(c);
}

}  // namespace app
