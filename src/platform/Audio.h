#pragma once
// Short sound effects (clicks, paint ticks) played over each other. The app loads its clips
// once at start-up and fires one-shots from its controllers; main picks the implementation.
#include <cstdint>
#include <filesystem>

namespace platform {

// 0 means "no clip": a load that failed. Playing it does nothing, the failure having been
// logged when the load failed.
using AudioClipId = std::uint32_t;

class Audio {
 public:
  virtual ~Audio() = default;

  // Loads a WAV file; returns its id, or 0 with an error line in the log. Loading the same
  // path again returns the same id.
  virtual AudioClipId LoadClip(const std::filesystem::path& wavFile) = 0;
  // Starts the clip from the top, mixed over whatever is still playing: earlier sounds are
  // never cut or restarted.
  virtual void PlayOneShot(AudioClipId clip) = 0;
};

}  // namespace platform
