#include "app/screens/newskin/NewCharacterCanvas.h"

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "engine/GameObject.h"

namespace app {

void NewCharacterCanvas::OnCreate() {
  Scene& root = scene();
  ctrl = root.controller;
  character = root.view->character;
  // Every face, hidden ones included, in the scene's tree order; fixed from here on.
  if (character) bodyParts = character->gameObject().GetComponentsInChildren<BodyPart>(true);
}

void NewCharacterCanvas::ReloadBodyPartsData() {
  for (BodyPart* bp : bodyParts)
    if (bp->HasPixelsData()) bp->RefreshSkinData();
}

}  // namespace app
