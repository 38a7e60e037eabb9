/*
 * Polls the gallery and share services once a frame, then passes each file dropped on the window
 * to the character.
 */
#include "app/files/FileServicesController.h"

#include <string>

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Gallery.h"
#include "platform/Share.h"

namespace app {

void FileServicesController::OnStart() { character = scene().view->character; }

void FileServicesController::OnUpdate() {
  const AppServices& services = scene().services();
  if (services.gallery) services.gallery->Poll();
  if (services.share) services.share->Poll();
  // Files load one after another in list order, so when several are dropped together, later ones
  // are applied over earlier ones.
  for (const std::string& path : world().input().droppedFiles()) {
    engine::log::Info("Dropped file: {}", engine::log::Escaped(path));
    if (character) character->LoadImageFile(path);
  }
}

}  // namespace app
