#pragma once
// The model root: completes the controller/model/view triple of the Scene; holds nothing.
#include "app/core/SceneElement.h"

namespace app {

class RootModel : public SceneElement {};

}  // namespace app
