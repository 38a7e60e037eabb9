#include "app/tools/PaintTool.h"

#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "app/tools/ToolPointer.h"
#include "engine/Camera.h"
#include "engine/World.h"

namespace app {

void PaintTool::OnStart() { root = scene().controller; }

bool PaintTool::IsPointerOverUIObject() { return PointerOverInterface(world()); }

void PaintTool::OnUpdate() {
  const engine::Input& input = world().input();
  if (IsPointerOverUIObject()) {
    if (input.GetMouseButtonUp()) OnRelease();
    return;
  }
  const engine::Ray ray = CellRay(world(), input.pointerPosition());
  if (input.GetMouseButtonUp() && OnRelease()) return;
  if (!input.GetMouseButton() || !root || !root->AllowAction()) return;
  if (Pixel* hit = CastForCell(world(), ray)) Apply(*hit);
}

}  // namespace app
