#include "app/visibility/ClothingController.h"

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "engine/GameObject.h"

namespace app {

void ClothingController::OnStart() {
  // Starts after every face (see the frame order), so the clothing faces have built their
  // grids from the skin before the layer is hidden here.
  clothingOn = true;
  ToggleClothing();
}

void ClothingController::ToggleClothing() {
  clothingOn = !clothingOn;
  const Character* c = scene().view->character;
  if (!c) return;
  // All six every time, whatever each was: the layer is one switch.
  for (engine::GameObject* cloth : {c->headCloth, c->bodyCloth, c->leftArmCloth, c->rightArmCloth,
                                    c->leftLegCloth, c->rightLegCloth})
    if (cloth) cloth->SetActive(clothingOn);
}

}  // namespace app
