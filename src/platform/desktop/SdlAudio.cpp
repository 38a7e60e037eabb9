#include "platform/desktop/SdlAudio.h"

#include <SDL.h>

#include <memory>
#include <system_error>

#include "engine/Log.h"
#include "engine/image/AssetLimits.h"

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kStereo = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms: short enough that a click feels immediate

// The samples of a decoded WAV converted to 16-bit signed stereo (or whatever channel count and
// rate the device took) in the machine's order; false with SDL's error when it cannot be.
bool DecodeWav(const std::filesystem::path& file, int rate, int channels,
               std::vector<std::int16_t>& out) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (rw == nullptr) return false;
  SDL_AudioSpec source{};
  Uint8* wav = nullptr;
  Uint32 wavBytes = 0;
  if (SDL_LoadWAV_RW(rw, 1, &source, &wav, &wavBytes) == nullptr) return false;
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wavOwner(wav, &SDL_FreeWAV);
  const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
      SDL_NewAudioStream(source.format, source.channels, source.freq, AUDIO_S16SYS,
                         static_cast<Uint8>(channels), rate),
      &SDL_FreeAudioStream);
  if (!stream || SDL_AudioStreamPut(stream.get(), wav, static_cast<int>(wavBytes)) != 0 ||
      SDL_AudioStreamFlush(stream.get()) != 0) {
    return false;
  }
  const int bytes = SDL_AudioStreamAvailable(stream.get());
  // Whole frames only, so that every voice stays in step with the device's channels.
  const int frameBytes = static_cast<int>(sizeof(std::int16_t)) * channels;
  out.assign(static_cast<std::size_t>(bytes / frameBytes) * static_cast<std::size_t>(channels), 0);
  const int got = SDL_AudioStreamGet(stream.get(), out.data(),
                                     static_cast<int>(out.size() * sizeof(std::int16_t)));
  if (got < 0) return false;
  out.resize(static_cast<std::size_t>(got / frameBytes) * static_cast<std::size_t>(channels));
  return true;
}

}  // namespace

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::log::Error("Audio: no output device ({}); sounds are off", SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kFrequency;
  want.format = AUDIO_S16SYS;
  want.channels = kStereo;
  want.samples = kChunkFrames;
  want.callback = &SdlAudio::FillBuffer;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The mixer sums 16-bit samples, so SDL converts from those if the hardware wants another
  // format; a rate or channel count of the hardware's own is taken as it is, and the clips are
  // decoded to it.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    engine::log::Error("Audio: no output device ({}); sounds are off", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  deviceRate_ = have.freq;
  deviceChannels_ = have.channels;
  SDL_PauseAudioDevice(device_, 0);
  engine::log::Info("Audio: playing through the {} driver", SDL_GetCurrentAudioDriver());
}

SdlAudio::~SdlAudio() {
  if (device_ == 0) return;
  // Stops the callback for good before the clips its voices read are freed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::FillBuffer(void* self, std::uint8_t* stream, int bytes) {
  static_cast<SdlAudio*>(self)->mixer_.Mix(
      {reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2});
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
  std::vector<std::int16_t> samples;
  if (device_ != 0 && !DecodeWav(wavFile, deviceRate_, deviceChannels_, samples)) {
    engine::log::Error("Audio: cannot load {}: {}", engine::log::Escaped(wavFile.string()),
                       engine::log::Escaped(SDL_GetError()));
    return 0;
  }
  clips_.push_back(std::move(samples));
  const auto id = static_cast<AudioClipId>(clips_.size());
  ids_.emplace(wavFile, id);
  return id;
}

void SdlAudio::PlayOneShot(AudioClipId clip) {
  if (clip == 0) return;  // the failed load was reported already
  if (clip > clips_.size()) {
    engine::log::Error("Audio: no clip with id {}", clip);
    return;
  }
  if (device_ == 0) {
    if (!reportedSilence_) engine::log::Info("Audio: sounds are off; not playing clips");
    reportedSilence_ = true;
    return;
  }
  SDL_LockAudioDevice(device_);
  const bool started = mixer_.Start(clips_[clip - 1]);
  SDL_UnlockAudioDevice(device_);
  if (!started) {
    engine::log::Error("Audio: cannot play clip {}: all {} voices are playing", clip,
                       OneShotMixer::kMaxVoices);
  }
}

int SdlAudio::ChannelsPlaying() const {
  if (device_ == 0) return 0;
  SDL_LockAudioDevice(device_);
  const int playing = mixer_.playing();
  SDL_UnlockAudioDevice(device_);
  return playing;
}

}  // namespace platform
