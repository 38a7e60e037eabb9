#pragma once
// A component that plays clips through the platform's audio service; the sound controller
// sits on the same object and plays its click through it.
#include "engine/Component.h"
#include "platform/Audio.h"

namespace platform {

class AudioSource : public engine::Component {
 public:
  explicit AudioSource(Audio* audio = nullptr) : audio_(audio) {}
  // Starts `clip` mixed over anything still playing. Without an audio service it does nothing
  // (the service itself reports a missing output device).
  void PlayOneShot(AudioClipId clip) {
    if (audio_) audio_->PlayOneShot(clip);
  }
  Audio* audio() const { return audio_; }

 private:
  Audio* audio_;
};

}  // namespace platform
