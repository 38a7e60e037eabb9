/*
 * Hands out clip ids without opening the files and logs each accepted play for the counts. Ids run
 * from 1 in order of first load; 0 means a failed load.
 */
#include "platform/fake/FakeAudio.h"

#include <algorithm>

#include "engine/Log.h"

namespace platform {

AudioClipId FakeAudio::LoadClip(const std::filesystem::path& wavFile) {
  if (failing_.count(wavFile) != 0) {
    engine::log::Error("Audio: cannot load {}: made to fail", wavFile.string());
    return 0;
  }
  const auto next = static_cast<AudioClipId>(clips_.size() + 1);
  // A path loaded again keeps its first id: after a=1 and b=2, loading a computes 3 but returns 1.
  return clips_.try_emplace(wavFile, next).first->second;
}

void FakeAudio::PlayOneShot(AudioClipId clip) {
  if (clip == 0) return;
  if (clip > clips_.size()) {
    engine::log::Error("Audio: no clip with id {}", clip);
    return;
  }
  plays_.push_back(clip);
}

void FakeAudio::FailLoading(const std::filesystem::path& wavFile) { failing_.insert(wavFile); }

int FakeAudio::PlayCount(AudioClipId clip) const {
  return static_cast<int>(std::count(plays_.begin(), plays_.end(), clip));
}

int FakeAudio::PlayCount(const std::filesystem::path& wavFile) const {
  const auto it = clips_.find(wavFile);
  return it == clips_.end() ? 0 : PlayCount(it->second);
}

}  // namespace platform
