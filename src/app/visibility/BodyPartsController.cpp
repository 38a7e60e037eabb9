#include "app/visibility/BodyPartsController.h"

#include "app/core/Scene.h"

namespace app {

void BodyPartsController::OpenBodyPartsViewer() {
  if (!screen) return;
  scene().screens().Open(screen->ScreenObject());
  // The parts may have changed only through this screen, but the tints follow the objects'
  // own flags, so they are read afresh every time it opens.
  screen->Refresh();
}

void BodyPartsController::CloseBodyPartsViewer() {
  if (screen) scene().screens().Close(screen->ScreenObject());
}

}  // namespace app
