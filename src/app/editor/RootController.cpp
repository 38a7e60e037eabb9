// The root controller's behaviour belongs to the editor's assembly: its gate knows three of
// the screens and its gestures the camera, all drawn above core, where the class itself is
// declared (every part reaches its fields through the scene root).
#include "app/core/RootController.h"

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/bodyparts/BodyPartsViewer.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/screens/newskin/NewCharacterCanvas.h"
#include "app/tools/CameraController.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace app {

void RootController::OnCreate() {
  Scene& root = scene();
  screens_ = &root.screens();
  RootView& view = *root.view;
  auto objectOf = [](engine::Component* c) { return c ? &c->gameObject() : nullptr; };
  colorPickerObject = objectOf(view.colorPickerNew);
  bodyPartsViewerObject = objectOf(view.bodyPartsViewer);
  newCharacterObject = objectOf(view.newCharacter);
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
  // The view's own gestures (the wheel, panning, Home, a double-click, two fingers), whichever
  // tool is on; but not the view behind an open screen or dialog.
  if (screens_ && !screens_->empty()) return;
  if (camera) camera->ViewGestures();
}

}  // namespace app
