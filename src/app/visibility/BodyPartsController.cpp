#include "app/visibility/BodyPartsController.h"

#include "app/screens/bodyparts/BodyPartsViewer.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "engine/GameObject.h"

namespace app {

void BodyPartsController::OpenBodyPartsViewer() {
  BodyPartsViewer* viewer = scene().view->bodyPartsViewer;
  if (!viewer) return;
  viewer->gameObject().SetActive(true);
  // The parts may have changed only through this screen, but the tints follow the objects'
  // own flags, so they are read afresh every time it opens.
  viewer->Refresh();
}

void BodyPartsController::CloseBodyPartsViewer() {
  if (BodyPartsViewer* viewer = scene().view->bodyPartsViewer)
    viewer->gameObject().SetActive(false);
}

}  // namespace app
