#include "app/core/SceneParts.h"

namespace app {

void BuildMenuScreens(SceneRefs&) {}

}  // namespace app
