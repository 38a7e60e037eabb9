#include "app/core/SceneParts.h"

namespace app {

void BuildAdViews(SceneRefs&) {}

}  // namespace app
