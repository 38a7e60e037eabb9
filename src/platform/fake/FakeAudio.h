#pragma once
// Audio for tests: loads nothing and plays nothing, but counts what the app asked to play so
// tests can check which sounds an action makes.
#include <map>
#include <set>
#include <vector>

#include "platform/Audio.h"

namespace platform {

class FakeAudio : public Audio {
 public:
  AudioClipId LoadClip(const std::filesystem::path& wavFile) override;
  void PlayOneShot(AudioClipId clip) override;

  // Later loads of this path fail as a missing or broken file would.
  void FailLoading(const std::filesystem::path& wavFile);

  int PlayCount(AudioClipId clip) const;
  int PlayCount(const std::filesystem::path& wavFile) const;
  // Every successful play, in order.
  const std::vector<AudioClipId>& plays() const { return plays_; }

 private:
  std::map<std::filesystem::path, AudioClipId> clips_;
  std::set<std::filesystem::path> failing_;
  std::vector<AudioClipId> plays_;
};

}  // namespace platform
