#pragma once
// References to the character, the camera node and the screens, filled in by the scene data.
// Screens are added here as they are built.
#include "app/SceneElement.h"

namespace engine {
class GameObject;
}

namespace app {

class Character;

class RootView : public SceneElement {
 public:
  engine::GameObject* camera = nullptr;  // the main camera's node
  Character* character = nullptr;
};

}  // namespace app
