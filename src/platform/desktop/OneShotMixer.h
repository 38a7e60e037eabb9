#pragma once
// The sum of the one-shots playing, for the audio device's callback: a set of voices, each
// reading one clip from its top to its end. Samples are 16-bit signed in the machine's order,
// interleaved in the device's channel count; clips come converted to that already. The set
// starts at kStartVoices and doubles, up to kMaxVoices, when a start finds every voice busy, so
// that fast painting overlaps its clicks rather than dropping them, but not without bound.
//
// Not locked: the owner locks the device around every call while the device runs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class OneShotMixer {
 public:
  static constexpr int kStartVoices = 16;
  static constexpr int kMaxVoices = 64;

  OneShotMixer();

  // Starts `samples` from the top, over whatever plays. False when all kMaxVoices are busy.
  // The samples are read, not copied: they must outlive the voice.
  bool Start(std::span<const std::int16_t> samples);
  // Writes the next out.size() samples: every voice's added up, clamped to the 16-bit range,
  // silence where none plays. A voice that reaches its clip's end is free again.
  void Mix(std::span<std::int16_t> out);

  int playing() const;
  int voices() const { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    const std::int16_t* samples = nullptr;  // null: free
    std::size_t left = 0;
  };
  std::vector<Voice> voices_;
};

}  // namespace platform
