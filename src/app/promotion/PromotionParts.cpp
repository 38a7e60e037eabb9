#include "app/core/SceneParts.h"

namespace app {

void BuildPromotion(SceneRefs&) {}

}  // namespace app
