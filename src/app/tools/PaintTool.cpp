#include "app/tools/PaintTool.h"

#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "app/history/UndoRedoController.h"
#include "app/tools/ToolPointer.h"
#include "engine/Camera.h"
#include "engine/World.h"

namespace app {

void PaintTool::OnStart() { root = scene().controller; }

bool PaintTool::IsPointerOverUIObject() { return PointerOverInterface(world()); }

void PaintTool::OnUpdate() {
  const engine::Input& input = world().input();
  UndoRedoController* history = root && RecordsSteps() ? root->undoRedo : nullptr;
  if (history && input.GetMouseButtonDown()) {
    history->Begin();
    stroke_ = true;
  }
  Step();
  // The stroke ends with the release, or when the button is found up (a release this tool
  // did not see, while it was off).
  if (stroke_ && (input.GetMouseButtonUp() || !input.GetMouseButton())) {
    stroke_ = false;
    if (history) history->Commit();
  }
}

void PaintTool::Step() {
  const engine::Input& input = world().input();
  if (IsPointerOverUIObject()) {
    if (input.GetMouseButtonUp()) OnRelease();
    return;
  }
  const engine::Ray ray = CellRay(world(), input.pointerPosition());
  if (input.GetMouseButtonUp() && OnRelease()) return;
  if (!input.GetMouseButton() || !root || !root->AllowAction()) return;
  if (Pixel* hit = CastForCell(world(), ray)) {
    // A step that something else closed in the middle of the stroke (a load) goes
    // on as a new one.
    if (stroke_ && RecordsSteps() && root->undoRedo && !root->undoRedo->Open())
      root->undoRedo->Begin();
    Apply(*hit);
  }
}

}  // namespace app
