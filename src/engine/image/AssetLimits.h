#pragma once
// The largest asset of each kind the app takes from its asset folder: Resources applies the
// image limits, the SDL back end the font limit and the audio service the sound limit. That
// folder can be anyone's (--assets, VEXELBRUSH_ASSETS), and an asset far beyond what its use
// needs costs start-up time and memory for nothing (twelve 4096x4096 icons took 2 GB and 9.6 s),
// so each kind is capped with room to spare, and a larger one is refused with a log line before
// it is read in full or decoded.
#include <cstddef>
#include <string>

namespace engine {

struct AssetLimits {
  // "Skins/...": 64x64 and 64x32 skins and the small scratch images.
  static constexpr int kSkinSide = 64;
  // Every other image (icons, sprites): drawn a few hundred window pixels wide at most.
  static constexpr int kImageSide = 512;
  // A font file (fonts/*.ttf): ours are under 1 MiB.
  static constexpr std::size_t kFontFileBytes = std::size_t{8} << 20;
  // A sound file (sounds/*.wav): short effects of a few KiB.
  static constexpr std::size_t kSoundFileBytes = std::size_t{2} << 20;

  // The largest width and height allowed for the image resource `name`.
  static int ImageSideFor(const std::string& name) {
    return name.rfind("Skins/", 0) == 0 ? kSkinSide : kImageSide;
  }
};

}  // namespace engine
