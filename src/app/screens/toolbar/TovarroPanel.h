#pragma once
// The web-games panel (the toolbar's `tovarroPanel`): a covering screen, hidden at start, with
// a card that leads to the Tovarro games portal and five of its games, and a close button.
// BuildToolbar calls it; every button runs a handler of the toolbar.
#include "app/core/SceneParts.h"

namespace app {

class MasterCanvas;

// The panel's screen object, which the toolbar shows and hides as a whole.
engine::GameObject& BuildTovarroPanel(SceneRefs& refs, MasterCanvas& toolbar);

}  // namespace app
