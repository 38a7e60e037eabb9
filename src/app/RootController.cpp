#include "app/RootController.h"

#include "app/CameraController.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace app {

void RootController::OnCreate() {
  // The modal screens join here as they are built; until then nothing blocks the tools.
}

bool RootController::AllowAction() const {
  auto open = [](const engine::GameObject* go) { return go && go->activeSelf(); };
  return !open(colorPickerObject) && !open(bodyPartsViewerObject) && !open(newCharacterObject);
}

void RootController::OnUpdate() {
  engine::Input& input = world().input();
  if (input.GetKeyDown(engine::Key::Escape) || input.GetKeyDown(engine::Key::Back)) {
    world().Quit();
    return;
  }
  // Desktop nicety: the wheel zooms, whichever tool is on, like the zoom buttons.
  if (camera && input.wheel() > 0.0f) camera->ZoomIn();
  if (camera && input.wheel() < 0.0f) camera->ZoomOut();
}

}  // namespace app
