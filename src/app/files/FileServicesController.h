#pragma once
// The frame of the file services: once a frame it lets the gallery and the share deliver what
// they have finished (so their callbacks, the pick and the save of the gallery above all, come
// on the main thread inside the frame loop), and it loads a PNG dropped onto the window into
// the skin (Character::LoadImageFile, which ends in HandleTexture). It runs after the
// character's first frame, so a file dropped that early still wins over the autoload. Built by
// BuildFileControllers.
#include "app/core/SceneElement.h"

namespace app {

class Character;

class FileServicesController : public SceneElement {
 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  Character* character = nullptr;
};

}  // namespace app
