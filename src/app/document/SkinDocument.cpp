/*
 * Stores the skin's pixels and tells listeners which rectangle changed. Set and Replace compare
 * raw bits first and go through Changed just when something differs; ReplaceFrom converts an 8-bit
 * image and hands it to Replace. ToImage goes the other way and alters nothing.
 */
#include "app/document/SkinDocument.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/image/Image.h"

namespace app {

namespace {

// Padding bytes in a colour could make equal colours compare as different.
static_assert(sizeof(engine::Color) == 4 * sizeof(float), "pixels are compared as raw bits");

// Bit for bit: -0.0 is not 0.0, and a float one step away is another colour, so that what a
// reader gets back is exactly what was set.
bool SameBits(const engine::Color& x, const engine::Color& y) {
  return std::memcmp(&x, &y, sizeof(engine::Color)) == 0;
}

}  // namespace

bool SkinDocument::Set(int x, int y, const engine::Color& color) {
  if (!Inside(x, y)) return false;
  engine::Color& at = pixels_[IndexOf(x, y)];
  if (SameBits(at, color)) return false;
  at = color;
  Changed({x, y, 1, 1});
  return true;
}

void SkinDocument::Replace(const Pixels& pixels) {
  // Starts as an inside-out box, so the first changed pixel sets every side; y1 still at -1 after
  // the loops means nothing changed.
  int x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;
  for (int y = 0; y < kSize; ++y) {
    const std::size_t row = IndexOf(0, y);
    // Whole rows at a time: most rows of an undo or a reload are unchanged.
    if (std::memcmp(&pixels_[row], &pixels[row], sizeof(engine::Color) * kSize) == 0) continue;
    for (int x = 0; x < kSize; ++x) {
      if (SameBits(pixels_[row + static_cast<std::size_t>(x)],
                   pixels[row + static_cast<std::size_t>(x)]))
        continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
    }
    y0 = std::min(y0, y);
    // Rows come in rising order, so the latest changed one is the bottom edge.
    y1 = y;
  }
  if (y1 < 0) return;
  pixels_ = pixels;
  // The box is inclusive, hence the + 1: changes at (3, 5) and (10, 2) give x 3, y 2, width 8,
  // height 4.
  Changed({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
}

bool SkinDocument::ReplaceFrom(const engine::Image& image) {
  if (image.width() != kSize || image.height() != kSize) return false;
  Pixels pixels;
  const std::uint8_t* d = image.data();
  for (int y = 0; y < kSize; ++y) {
    // File row 0 is the image's last row, 63, which starts at byte 63 * 64 * 4 = 16128.
    const std::uint8_t* row = d + static_cast<std::size_t>(kSize - 1 - y) * kSize * 4;
    for (int x = 0; x < kSize; ++x) {
      const std::uint8_t* p = row + 4 * x;
      pixels[IndexOf(x, y)] = engine::FromRgba8({p[0], p[1], p[2], p[3]});
    }
  }
  Replace(pixels);
  return true;
}

engine::Image SkinDocument::ToImage(const std::vector<bool>* keep) const {
  // Zero-filled, so pixels skipped by `keep` come out transparent black.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kPixels) * 4, 0);
  for (int y = 0; y < kSize; ++y) {
    std::uint8_t* row = bytes.data() + static_cast<std::size_t>(kSize - 1 - y) * kSize * 4;
    for (int x = 0; x < kSize; ++x) {
      const std::size_t k = IndexOf(x, y);
      // `keep` is indexed unchecked and must hold kPixels entries.
      if (keep && !(*keep)[k]) continue;
      const engine::Rgba8 p = engine::ToRgba8(pixels_[k]);
      std::uint8_t* out = row + 4 * x;
      out[0] = p.r;
      out[1] = p.g;
      out[2] = p.b;
      out[3] = p.a;
    }
  }
  engine::Image image;
  image.Assign(kSize, kSize, std::move(bytes));
  return image;
}

int SkinDocument::AddListener(Listener listener) {
  // Handles count up and are not reused, so removing one twice does no harm.
  const int handle = nextHandle_++;
  listeners_.emplace_back(handle, std::move(listener));
  return handle;
}

void SkinDocument::RemoveListener(int handle) {
  std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

void SkinDocument::Changed(const SkinRect& rect) {
  // Advanced before the calls, so a listener already reads the new revision.
  ++revision_;
  for (const auto& entry : listeners_) entry.second(rect);
}

}  // namespace app
