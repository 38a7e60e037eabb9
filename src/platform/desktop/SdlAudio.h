#pragma once
// Audio on the desktop through SDL's own audio device: clips are decoded once into the device's
// format, and each one-shot takes a voice of a small mixer of ours (OneShotMixer) so that quick
// clicks overlap. main creates one. Without an output device (a CI box, a headless server) it
// says so once in the log and stays silent.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Audio.h"
#include "platform/desktop/OneShotMixer.h"

namespace platform {

class SdlAudio : public Audio {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  AudioClipId LoadClip(const std::filesystem::path& wavFile) override;
  void PlayOneShot(AudioClipId clip) override;

  bool deviceOpen() const { return device_ != 0; }
  // How many sounds are playing right now, for diagnostics and tests.
  int ChannelsPlaying() const;

 private:
  static void FillBuffer(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while sounds are off
  int deviceRate_ = 0;
  int deviceChannels_ = 0;
  bool reportedSilence_ = false;
  std::map<std::filesystem::path, AudioClipId> ids_;
  // Indexed by id - 1, in the device's format; empty while the device is off (the clip is known
  // but not decoded). The mixer's voices point into these buffers, which stay where they are
  // when the outer vector grows; the device closes before they are freed.
  std::vector<std::vector<std::int16_t>> clips_;
  OneShotMixer mixer_;  // the device's callback's, under the device's lock
};

}  // namespace platform
