#pragma once
// Skins for the download tests: images whose every pixel tells where it came from, and their
// PNG bytes as a server sends them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/Png.h"

namespace testing_app {

// Pixel (x, y) (image space) is (x, y, seed, 255) with x and y folded into bytes: no two pixels
// of a 64-wide skin alike, and two seeds give two different skins.
inline engine::Image PatternImage(int width, int height, std::uint8_t seed) {
  engine::Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.SetPixel8(
          x, y,
          {static_cast<std::uint8_t>(x * 3 + 1), static_cast<std::uint8_t>(y * 3 + 1), seed, 255});
  return image;
}

inline std::string PngBytes(const engine::Image& image) {
  std::vector<std::uint8_t> bytes;
  if (!engine::EncodePng(image, bytes)) return {};
  return std::string(bytes.begin(), bytes.end());
}

inline bool SamePixels(const engine::Image& a, const engine::Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!(a.GetPixel8(x, y) == b.GetPixel8(x, y))) return false;
  return true;
}

// The skin's upper half (file rows 0..31, the same parts in both layouts) is `image`'s top 32
// file rows.
inline bool UpperHalfIs(const engine::Image& skin, const engine::Image& image) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      if (!(skin.GetPixel8(x, 32 + y) == image.GetPixel8(x, image.height() - 32 + y))) return false;
  return true;
}

}  // namespace testing_app
