#include "platform/desktop/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <system_error>

#include "engine/Log.h"
#include "engine/image/AssetLimits.h"

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kStereo = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms: short enough that a click feels immediate
constexpr int kStartChannels = 16;
// Painting fast can fire more clicks than there are channels; grow up to this many rather than
// drop sounds, but not without bound.
constexpr int kMaxChannels = 64;

}  // namespace

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::log::Error("Audio: no output device ({}); sounds are off", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kStereo, kChunkFrames) != 0) {
    engine::log::Error("Audio: no output device ({}); sounds are off", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kStartChannels);
  deviceOpen_ = true;
  engine::log::Info("Audio: playing through the {} driver", SDL_GetCurrentAudioDriver());
}

SdlAudio::~SdlAudio() {
  if (!deviceOpen_) return;
  // Chunks must not be freed while a channel still reads them.
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipId SdlAudio::LoadClip(const std::filesystem::path& wavFile) {
  if (const auto it = ids_.find(wavFile); it != ids_.end()) return it->second;

  // Checked first so that a FIFO cannot block the open, and a missing asset is reported even
  // when there is no device to decode for.
  std::error_code ec;
  const auto status = std::filesystem::status(wavFile, ec);
  if (!std::filesystem::is_regular_file(status)) {
    engine::log::Error("Audio: cannot load {}: {}", engine::log::Escaped(wavFile.string()),
                       std::filesystem::exists(status) ? "not a regular file" : "no such file");
    return 0;
  }
  // A clip is decoded whole into memory: a huge file would cost as much, for a click.
  if (const std::uintmax_t bytes = std::filesystem::file_size(wavFile, ec);
      !ec && bytes > engine::AssetLimits::kSoundFileBytes) {
    engine::log::Error("Audio: cannot load {}: {} bytes, larger than the {} allowed for a sound",
                       engine::log::Escaped(wavFile.string()), bytes,
                       engine::AssetLimits::kSoundFileBytes);
    return 0;
  }
  // Decoding converts to the device's format, so without a device the clip stays undecoded.
  Mix_Chunk* chunk = nullptr;
  if (deviceOpen_) {
    SDL_RWops* file = SDL_RWFromFile(wavFile.c_str(), "rb");
    chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (!chunk) {
      engine::log::Error("Audio: cannot load {}: {}", engine::log::Escaped(wavFile.string()),
                         engine::log::Escaped(SDL_GetError()));
      return 0;
    }
  }
  chunks_.push_back(chunk);
  const auto id = static_cast<AudioClipId>(chunks_.size());
  ids_.emplace(wavFile, id);
  return id;
}

void SdlAudio::PlayOneShot(AudioClipId clip) {
  if (clip == 0) return;  // the failed load was reported already
  if (clip > chunks_.size()) {
    engine::log::Error("Audio: no clip with id {}", clip);
    return;
  }
  if (!deviceOpen_) {
    if (!reportedSilence_) engine::log::Info("Audio: sounds are off; not playing clips");
    reportedSilence_ = true;
    return;
  }
  Mix_Chunk* chunk = chunks_[clip - 1];
  if (Mix_PlayChannel(-1, chunk, 0) >= 0) return;
  const int channels = Mix_AllocateChannels(-1);
  if (channels < kMaxChannels && Mix_AllocateChannels(channels * 2) > channels &&
      Mix_PlayChannel(-1, chunk, 0) >= 0) {
    return;
  }
  engine::log::Error("Audio: cannot play clip {}: {}", clip, Mix_GetError());
}

int SdlAudio::ChannelsPlaying() const { return deviceOpen_ ? Mix_Playing(-1) : 0; }

}  // namespace platform
