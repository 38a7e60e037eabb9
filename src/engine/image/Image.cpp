#include "engine/image/Image.h"

#include <atomic>
#include <utility>

namespace engine {

namespace {

// Shared by all images so that versions are unique process-wide; see Image::version().
std::atomic<std::uint64_t> gNextVersion{1};

std::size_t ByteCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

Image::Image() { Touch(); }

Image::Image(int width, int height) { Reinitialize(width, height); }

void Image::Touch() { version_ = gNextVersion.fetch_add(1, std::memory_order_relaxed); }

Color Image::GetPixel(int x, int y) const { return FromRgba8(GetPixel8(x, y)); }

void Image::SetPixel(int x, int y, const Color& color) { SetPixel8(x, y, ToRgba8(color)); }

Rgba8 Image::GetPixel8(int x, int y) const {
  if (!Contains(x, y)) return {};
  const std::uint8_t* p = pixels_.data() + Offset(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel8(int x, int y, const Rgba8& pixel) {
  if (!Contains(x, y)) return;
  std::uint8_t* p = pixels_.data() + Offset(x, y);
  p[0] = pixel.r;
  p[1] = pixel.g;
  p[2] = pixel.b;
  p[3] = pixel.a;
  Touch();
}

void Image::Reinitialize(int width, int height) {
  if (width < 1 || height < 1) width = height = 0;
  width_ = width;
  height_ = height;
  pixels_.assign(ByteCount(width, height), 0);
  Touch();
}

bool Image::Assign(int width, int height, std::vector<std::uint8_t>&& bottomUpRgba8) {
  if (width < 0 || height < 0 || bottomUpRgba8.size() != ByteCount(width, height)) return false;
  if (width == 0 || height == 0) width = height = 0;
  width_ = width;
  height_ = height;
  pixels_ = std::move(bottomUpRgba8);
  Touch();
  return true;
}

}  // namespace engine
