// The file controllers as scene data: the autosave and the file services' frame, each on its
// own object under the controllers.
#include "app/core/SceneParts.h"
#include "app/files/AutoSaveController.h"
#include "app/files/FileServicesController.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace app {

void BuildFileControllers(SceneRefs& refs) {
  engine::World& world = *refs.world;
  world.CreateObject("AutoSaveController", refs.controllerObject)
      .AddComponent<AutoSaveController>();
  world.CreateObject("FileServicesController", refs.controllerObject)
      .AddComponent<FileServicesController>();
}

}  // namespace app
