/*
 * Checks sound effects at three levels: the fake that only records plays, the mixer that adds
 * clips together sample by sample, and SdlAudio running on a real SDL driver. The mixer tests call
 * Mix themselves, so their results do not depend on timing. The SdlAudio tests write their own
 * sound files into a temporary folder. SDL_AUDIODRIVER must be set before the SdlAudio object is
 * built, because its constructor opens the device.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/image/AssetLimits.h"
#include "platform/desktop/OneShotMixer.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/fake/FakeAudio.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using engine::log::Capture;
using engine::log::Level;

TEST(FakeAudioTest, CountsPlaysPerClipAndReportsBadIds) {
  FakeAudio audio;
  const AudioClipId click = audio.LoadClip("click.wav");
  const AudioClipId pop = audio.LoadClip("pop.wav");
  ASSERT_NE(click, 0u);
  ASSERT_NE(pop, click);
  // Loading a path again gives back the same id, so plays are counted per clip however often it is
  // loaded.
  EXPECT_EQ(audio.LoadClip("click.wav"), click);

  audio.FailLoading("broken.wav");
  Capture log;
  EXPECT_EQ(audio.LoadClip("broken.wav"), 0u);
  EXPECT_TRUE(log.Contains(Level::Error, "broken.wav"));

  audio.PlayOneShot(click);
  audio.PlayOneShot(pop);
  audio.PlayOneShot(click);
  // Neither 0, the id of a failed load, nor the unknown 99 may show up in plays() below.
  audio.PlayOneShot(0);
  audio.PlayOneShot(99);
  EXPECT_EQ(audio.PlayCount(click), 2);
  EXPECT_EQ(audio.PlayCount("pop.wav"), 1);
  EXPECT_EQ(audio.PlayCount("never.wav"), 0);
  EXPECT_EQ(audio.plays(), (std::vector<AudioClipId>{click, pop, click}));
  EXPECT_TRUE(log.Contains(Level::Error, "no clip with id 99"));
}

// The device's mixer, fed by hand: no device, no clock.
TEST(OneShotMixerTest, SumsItsVoicesClampedAndFreesAVoiceAtItsClipsEnd) {
  OneShotMixer mixer;
  const std::vector<std::int16_t> loud = {1000, 30000, -30000, 7};
  const std::vector<std::int16_t> short_ = {2000, 30000, -30000};
  ASSERT_TRUE(mixer.Start(loud));
  ASSERT_TRUE(mixer.Start(short_));
  // Filled with 99 to show that Mix overwrites the buffer instead of adding to what is there.
  std::vector<std::int16_t> out(2, 99);
  mixer.Mix(out);
  // 1000 + 2000 fits, while 30000 + 30000 = 60000 is held at 32767 instead of wrapping round to a
  // negative sample.
  EXPECT_EQ(out, (std::vector<std::int16_t>{3000, 32767}));
  EXPECT_EQ(mixer.playing(), 2);
  out.assign(4, 99);
  mixer.Mix(out);
  // The short clip ends inside this buffer, the other one after it: silence follows both.
  EXPECT_EQ(out, (std::vector<std::int16_t>{-32768, 7, 0, 0}));
  EXPECT_EQ(mixer.playing(), 0);
}

TEST(OneShotMixerTest, VoicesDoubleWhenAllAreBusyUpToTheMostAllowed) {
  OneShotMixer mixer;
  const std::vector<std::int16_t> clip(10, 1000);
  EXPECT_EQ(mixer.voices(), OneShotMixer::kStartVoices);
  for (int i = 0; i < OneShotMixer::kStartVoices; ++i) ASSERT_TRUE(mixer.Start(clip));
  EXPECT_EQ(mixer.voices(), OneShotMixer::kStartVoices);
  // One clip more than there are voices: the set doubles and the clip still starts.
  ASSERT_TRUE(mixer.Start(clip));
  EXPECT_EQ(mixer.voices(), 2 * OneShotMixer::kStartVoices);
  while (mixer.playing() < OneShotMixer::kMaxVoices) ASSERT_TRUE(mixer.Start(clip));
  EXPECT_EQ(mixer.voices(), OneShotMixer::kMaxVoices);
  // At the upper limit a new clip is turned away; it does not replace one that is playing.
  EXPECT_FALSE(mixer.Start(clip));
  std::vector<std::int16_t> out(4);
  // Takes 4 of each clip's 10 samples. The next buffer takes exactly the other 6, and a voice must
  // count as free right then, not one buffer later.
  mixer.Mix(out);
  EXPECT_EQ(out[0], 32767);  // 64 voices of 1000 each, clamped
  // The clips end; their voices take new clips without growing the set further.
  out.assign(6, 0);
  mixer.Mix(out);
  EXPECT_EQ(mixer.playing(), 0);
  for (int i = 0; i < OneShotMixer::kMaxVoices; ++i) ASSERT_TRUE(mixer.Start(clip));
  EXPECT_EQ(mixer.voices(), OneShotMixer::kMaxVoices);
}

// Runs SdlAudio against a chosen SDL audio driver and puts the old choice back afterwards.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-audio-XXXXXX";
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array and not a string literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    if (const char* old = getenv("SDL_AUDIODRIVER")) oldDriver = old;
  }
  void TearDown() override {
    if (oldDriver) {
      setenv("SDL_AUDIODRIVER", oldDriver->c_str(), 1);
    } else {
      // The variable was not set before, which is different from being set to an empty string, so
      // it is removed.
      unsetenv("SDL_AUDIODRIVER");
    }
    fs::remove_all(dir);
  }

  // A mono 16-bit PCM sine, long enough to still be playing when the test looks.
  fs::path WriteWav(const char* name, double seconds) {
    const std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    const std::uint32_t dataBytes = frames * 2;
    std::string wav;
    // Writes the low byte first, as the WAV format requires, whatever the byte order of the
    // machine.
    const auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const auto u16 = [&](std::uint16_t v) {
      wav += static_cast<char>(v & 0xff);
      wav += static_cast<char>(v >> 8);
    };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
    // samples.
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per frame, then bits per sample: one channel of 2 bytes at
    // 22050 Hz makes 44100.
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
      // Goes through the signed type first, since converting a negative floating-point value
      // straight to an unsigned type is undefined.
      u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    }
    const fs::path file = dir / name;
    // The stream is a temporary, so the file is flushed and closed before the path is returned for
    // loading.
    std::ofstream(file, std::ios::binary) << wav;
    return file;
  }

  fs::path dir;
  // Empty when the variable was not set at all, which tells TearDown to unset it.
  std::optional<std::string> oldDriver;
};

TEST_F(SdlAudioTest, OneShotsOverlapInsteadOfCuttingEachOther) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio;
  ASSERT_TRUE(audio.deviceOpen());
  // Three seconds, so the first sound is still playing when the last one is counted.
  const fs::path wav = WriteWav("click.wav", 3.0);
  const AudioClipId click = audio.LoadClip(wav);
  ASSERT_NE(click, 0u);
  EXPECT_EQ(audio.LoadClip(wav), click);

  audio.PlayOneShot(click);
  audio.PlayOneShot(click);
  EXPECT_EQ(audio.ChannelsPlaying(), 2);
  // More at once than the mixer starts with: none of the earlier ones may be dropped.
  for (int i = 0; i < 20; ++i) audio.PlayOneShot(click);
  EXPECT_EQ(audio.ChannelsPlaying(), 22);
}

TEST_F(SdlAudioTest, BadClipsFailWithALogLine) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio;
  std::ofstream(dir / "junk.wav") << "RIFF but not really a wave file";
  Capture log;
  // Opening a pipe that has no writer normally blocks, so a loader that simply opened it would
  // hang here instead of failing.
  ASSERT_EQ(mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
  // Four kinds of failure: wrong content, no file, a folder, and a pipe. Each must give id 0 and
  // name its path in the log.
  for (const fs::path& file : {dir / "junk.wav", dir / "missing.wav", dir, dir / "pipe.wav"}) {
    EXPECT_EQ(audio.LoadClip(file), 0u) << file;
    EXPECT_TRUE(log.Contains(Level::Error, "Audio: cannot load " + file.string())) << file;
  }
  audio.PlayOneShot(0);
  audio.PlayOneShot(7);
  EXPECT_EQ(audio.ChannelsPlaying(), 0);
  EXPECT_TRUE(log.Contains(Level::Error, "no clip with id 7"));
}

TEST_F(SdlAudioTest, ASoundFileOverTheSizeLimitIsRefusedBeforeDecoding) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio;
  ASSERT_TRUE(audio.deviceOpen());
  // 50 s of 22.05 kHz 16-bit mono: a valid wave, just far too long for an effect.
  const fs::path big = WriteWav("long.wav", 50.0);
  // 50 * 22050 * 2 bytes plus the 44-byte header is 2205044, just over the 2097152 allowed.
  ASSERT_GT(fs::file_size(big), engine::AssetLimits::kSoundFileBytes);
  Capture log;
  EXPECT_EQ(audio.LoadClip(big), 0u);
  EXPECT_TRUE(log.Contains(Level::Error, "Audio: cannot load " + big.string() + ": " +
                                             std::to_string(fs::file_size(big)) +
                                             " bytes, larger than the 2097152 allowed"));
  // A single line: the refusal must not be followed by a second error from the decoder.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_NE(audio.LoadClip(WriteWav("short.wav", 0.1)), 0u);
}

TEST_F(SdlAudioTest, WithoutADeviceSoundsAreOffButNothingBreaks) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // The capture has to exist before SdlAudio, whose constructor logs the missing device.
  Capture log;
  SdlAudio audio;
  EXPECT_FALSE(audio.deviceOpen());
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains(Level::Error, "Audio: no output device ("));
  EXPECT_TRUE(log.Contains(Level::Error, "); sounds are off"));

  // Loading works without a device and still tells good files from bad, so callers get the usual
  // ids; only playing does nothing.
  const AudioClipId click = audio.LoadClip(WriteWav("click.wav", 0.1));
  EXPECT_NE(click, 0u);
  EXPECT_EQ(audio.LoadClip(dir / "missing.wav"), 0u);
  audio.PlayOneShot(click);
  audio.PlayOneShot(click);
  EXPECT_EQ(audio.ChannelsPlaying(), 0);
}

}  // namespace
}  // namespace platform
