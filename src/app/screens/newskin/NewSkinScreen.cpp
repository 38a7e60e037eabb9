// The new-skin screen as scene data: a covering screen carrying NewCharacterCanvas, hidden at
// start. Its buttons and the name panel are laid out here.
#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/screens/CoveringScreen.h"
#include "app/screens/newskin/NewCharacterCanvas.h"
#include "engine/GameObject.h"

namespace app {

void BuildNewSkinScreen(SceneRefs& refs) {
  engine::GameObject& screen = BuildCoveringScreen(refs, "NewCharacterCanvas");
  refs.view->newCharacter = &screen.AddComponent<NewCharacterCanvas>();
}

}  // namespace app
