#include "app/core/RootController.h"
#include "app/core/SceneParts.h"
#include "app/history/UndoRedoController.h"
#include "app/tools/BucketController.h"
#include "app/tools/DropperController.h"
#include "app/tools/EraserController.h"
#include "app/tools/PencilController.h"
#include "app/visibility/BodyPartsController.h"
#include "app/visibility/ClothingController.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace app {

namespace {

// Each controller on an object of its own under the controllers, so the toolbar can switch a
// tool on and off as a whole object.
template <class T>
T& AddController(SceneRefs& refs, const char* name, bool active) {
  engine::GameObject& go = refs.world->CreateObject(name, refs.controllerObject);
  go.SetActive(active);
  return go.AddComponent<T>();
}

}  // namespace

void BuildToolControllers(SceneRefs& refs) {
  app::RootController& c = *refs.controller;
  // The four painting and picking tools start off: the app opens in rotate mode, and an
  // inactive object keeps them from acting on the pointer in the very first frame, before the
  // toolbar's start has chosen the mode.
  c.pencil = &AddController<app::PencilController>(refs, "PencilController", false);
  c.bucket = &AddController<app::BucketController>(refs, "BucketController", false);
  c.eraser = &AddController<app::EraserController>(refs, "EraserController", false);
  c.dropper = &AddController<app::DropperController>(refs, "DropperController", false);
  c.undoRedo = &AddController<app::UndoRedoController>(refs, "UndoRedoController", true);
  c.bodyParts = &AddController<app::BodyPartsController>(refs, "BodyPartsController", true);
  c.clothing = &AddController<app::ClothingController>(refs, "ClothingController", true);
}

}  // namespace app
