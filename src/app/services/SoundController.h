#pragma once
// Plays the click sound that nearly every button plays, as a one-shot mixed over earlier
// clicks. Not a SceneElement: it needs nothing of the scene root.
#include "engine/Component.h"
#include "platform/Audio.h"

namespace platform {
class AudioSource;
}

namespace app {

class SoundController : public engine::Component {
 public:
  platform::AudioClipId clickSound = 0;          // filled in by the scene data
  platform::AudioSource* audioSource = nullptr;  // on the same object, taken at start

  void PlayClickSound();

 protected:
  void OnStart() override;
};

}  // namespace app
