#pragma once
// Base of the editor's components: `scene()` finds the scene root, through which a component
// reaches any controller (scene().controller->...) and any screen (scene().view->...). The
// search runs on every call; components keep what they use often in fields of their own.
#include "engine/Component.h"

namespace app {

class Scene;

class SceneElement : public engine::Component {
 public:
  // The one Scene component among the world's active objects. Its absence is a fault in the
  // scene data, reported and fatal.
  Scene& scene() const;

 protected:
  SceneElement() = default;
  SceneElement(const SceneElement&) = default;
};

}  // namespace app
