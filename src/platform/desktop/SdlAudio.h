#pragma once
// Audio on the desktop through SDL_mixer: each one-shot goes to a free mixer channel so that
// quick clicks overlap. main creates one (SDL_mixer has a single global device). Without an
// output device (a CI box, a headless server) it says so once in the log and stays silent.
#include <map>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace platform {

class SdlAudio : public Audio {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  AudioClipId LoadClip(const std::filesystem::path& wavFile) override;
  void PlayOneShot(AudioClipId clip) override;

  bool deviceOpen() const { return deviceOpen_; }
  // How many sounds are playing right now, for diagnostics and tests.
  int ChannelsPlaying() const;

 private:
  bool deviceOpen_ = false;
  bool reportedSilence_ = false;
  std::map<std::filesystem::path, AudioClipId> ids_;
  // Indexed by id - 1. Null while the device is off: the clip is known but not decoded.
  std::vector<Mix_Chunk*> chunks_;
};

}  // namespace platform
