#pragma once
// The new-skin screen: where the next skin comes from (the catalogue, the default skin, an
// image file, a player's name, a random player). It also keeps the list of every face of the
// character, from its creation on, for ReloadBodyPartsData: the refresh of the model that
// Character::HandleTexture runs after each image it accepts.
#include <vector>

#include "app/core/SceneElement.h"

namespace engine {
class GameObject;
}

namespace app {

class BodyPart;
class CatalogCanvas;
class Character;
class RootController;

class NewCharacterCanvas : public SceneElement {
 public:
  engine::GameObject* onlineNameCanvas = nullptr;  // the name panel, outside the screen
  CatalogCanvas* catalogCanvas = nullptr;

  // Refreshes every face of the list that has its grid, in list order; plays no sound.
  void ReloadBodyPartsData();

  const std::vector<BodyPart*>& faces() const { return bodyParts; }

 protected:
  void OnCreate() override;

 private:
  Character* character = nullptr;
  std::vector<BodyPart*> bodyParts;
  RootController* ctrl = nullptr;
};

}  // namespace app
