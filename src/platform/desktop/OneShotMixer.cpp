/*
 * Keeps one-shot clips in a fixed-capacity pool of voices. Start points a free voice at a clip,
 * and each Mix call adds the next stretch of every busy voice into the output and frees those that
 * run out.
 */
#include "platform/desktop/OneShotMixer.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

OneShotMixer::OneShotMixer() {
  voices_.reserve(kMaxVoices);
  voices_.resize(kStartVoices);
}

bool OneShotMixer::Start(std::span<const std::int16_t> samples) {
  if (samples.empty()) return true;  // an empty clip has played already
  auto free = std::find_if(voices_.begin(), voices_.end(),
                           [](const Voice& v) { return v.samples == nullptr; });
  if (free == voices_.end()) {
    if (voices_.size() >= static_cast<std::size_t>(kMaxVoices)) return false;
    const std::size_t busy = voices_.size();
    // Sixteen busy voices become 32 and the clip takes index 16. The constructor reserved the full
    // capacity, so this never reallocates.
    voices_.resize(std::min(busy * 2, static_cast<std::size_t>(kMaxVoices)));
    free = voices_.begin() + static_cast<std::ptrdiff_t>(busy);
  }
  *free = {samples.data(), samples.size()};
  return true;
}

void OneShotMixer::Mix(std::span<std::int16_t> out) {
  // Mixing adds to what the buffer holds, so it must start as silence.
  std::fill(out.begin(), out.end(), std::int16_t{0});
  for (Voice& v : voices_) {
    if (v.samples == nullptr) continue;
    // With 500 samples left and room for 2048, only the first 500 are touched.
    const std::size_t n = std::min(v.left, out.size());
    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                       reinterpret_cast<const Uint8*>(v.samples), AUDIO_S16SYS,
                       static_cast<Uint32>(n * sizeof(std::int16_t)), SDL_MIX_MAXVOLUME);
    v.samples += n;
    v.left -= n;
    if (v.left == 0) v = {};
  }
}

int OneShotMixer::playing() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [](const Voice& v) { return v.samples != nullptr; }));
}

}  // namespace platform
