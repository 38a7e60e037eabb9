// The online skins' controllers as scene data: the web poller and the random-skin controller,
// each on its own object under the controllers.
#include "app/core/RootController.h"
#include "app/core/SceneParts.h"
#include "app/online/RandomSkinController.h"
#include "app/online/WebPoller.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace app {

void BuildOnlineSkins(SceneRefs& refs) {
  engine::World& world = *refs.world;
  world.CreateObject("WebPoller", refs.controllerObject).AddComponent<WebPoller>();
  engine::GameObject& random = world.CreateObject("RandomSkinController", refs.controllerObject);
  refs.controller->randomSkin = &random.AddComponent<RandomSkinController>();
}

}  // namespace app
