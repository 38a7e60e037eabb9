/*
 * Looks the screen up in the root view on each call, so it may be built after this controller;
 * while the view has none, both calls do nothing.
 */
#include "app/screens/newskin/NewCharacterController.h"

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/newskin/NewCharacterCanvas.h"

namespace app {

void NewCharacterController::OpenNewCharacterView() {
  Scene& root = scene();
  if (NewCharacterCanvas* screen = root.view->newCharacter)
    root.screens().Open(screen->gameObject());
}

void NewCharacterController::CloseNewCharacterView() {
  Scene& root = scene();
  if (NewCharacterCanvas* screen = root.view->newCharacter)
    root.screens().Close(screen->gameObject());
}

}  // namespace app
