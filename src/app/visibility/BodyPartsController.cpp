#include "app/visibility/BodyPartsController.h"

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/bodyparts/BodyPartsViewer.h"

namespace app {

void BodyPartsController::OpenBodyPartsViewer() {
  Scene& root = scene();
  BodyPartsViewer* viewer = root.view->bodyPartsViewer;
  if (!viewer) return;
  root.screens().Open(viewer->gameObject());
  // The parts may have changed only through this screen, but the tints follow the objects'
  // own flags, so they are read afresh every time it opens.
  viewer->Refresh();
}

void BodyPartsController::CloseBodyPartsViewer() {
  Scene& root = scene();
  if (BodyPartsViewer* viewer = root.view->bodyPartsViewer)
    root.screens().Close(viewer->gameObject());
}

}  // namespace app
