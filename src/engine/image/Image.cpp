/*
 * Stores RGBA pixels under a version number that changes with the content, and makes dropped
 * pixels again at the next read. In-range pixel reads and writes first go through Restore, which
 * calls the maker if the buffer was freed. A pixel write then extends a short chain of change
 * records, which ChangedSince walks backwards to build one box. Reinitialize and Assign replace
 * everything, so they clear that chain.
 */
#include "engine/image/Image.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine {

namespace {

// Shared by all images so that versions are unique process-wide; see Image::version().
std::atomic<std::uint64_t> gNextVersion{1};

// Widens before multiplying: 32768 x 32768 x 4 is 4294967296, too big for a 32-bit int.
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
  Restore();
  const std::uint8_t* p = pixels_.data() + Offset(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel8(int x, int y, const Rgba8& pixel) {
  if (!Contains(x, y)) return;
  Restore();
  // Only after Restore, which needs the maker to bring back the pixels this write leaves alone.
  maker_.reset();
  std::uint8_t* p = pixels_.data() + Offset(x, y);
  p[0] = pixel.r;
  p[1] = pixel.g;
  p[2] = pixel.b;
  p[3] = pixel.a;
  TouchPixel(x, y);
}

Image Image::MadeWhenRead(int width, int height, std::shared_ptr<const PixelMaker> maker) {
  Image img;
  if (width < 1 || height < 1) return img;
  img.width_ = width;
  img.height_ = height;
  img.maker_ = std::move(maker);
  img.dropped_ = img.maker_ != nullptr;
  if (!img.dropped_) img.pixels_.assign(ByteCount(width, height), 0);
  return img;
}

void Image::DropPixels() const {
  if (!maker_ || dropped_ || empty()) return;
  std::vector<std::uint8_t>().swap(pixels_);
  dropped_ = true;
}

bool Image::Opaque() const {
  if (opaqueKnownFor_ == version_) return opaque_;
  // Noted before data(), which restores the pixels and clears the flag.
  const bool wasDropped = dropped_;
  const std::uint8_t* p = data();
  const std::size_t bytes = sizeInBytes();
  bool opaque = !empty();
  for (std::size_t i = 3; opaque && i < bytes; i += 4) opaque = p[i] == 255;
  if (wasDropped) DropPixels();
  opaque_ = opaque;
  opaqueKnownFor_ = version_;
  return opaque;
}

void Image::RestoreNow() const {
  dropped_ = false;
  std::vector<std::uint8_t> made = (*maker_)();
  if (made.size() != ByteCount(width_, height_)) made.assign(ByteCount(width_, height_), 0);
  pixels_ = std::move(made);
}

// Writes with no ask between them share one record: from version 5, setting (2, 3) then (4, 3)
// gives 5 to 7 with box {2, 3, 5, 4}, if no other image took a number meanwhile.
void Image::TouchPixel(int x, int y) {
  const std::uint64_t before = version_;
  Touch();
  if (!changes_.empty() && changes_.back().after == before && !sealed_) {
    Change& last = changes_.back();
    last.after = version_;
    last.box = {std::min(last.box.x0, x), std::min(last.box.y0, y), std::max(last.box.x1, x + 1),
                std::max(last.box.y1, y + 1)};
    return;
  }
  if (!changes_.empty() && changes_.back().after != before) changes_.clear();  // a gap
  if (changes_.size() == kChanges) changes_.erase(changes_.begin());
  changes_.push_back({before, version_, {x, y, x + 1, y + 1}});
  sealed_ = false;
}

bool Image::ChangedSince(std::uint64_t version, Box& out) const {
  out = {};
  // Sealed even when nothing changed, so the next write opens a record beginning exactly at the
  // current version, which a later ask can match.
  sealed_ = true;
  if (version == version_) return true;
  // With records 5 to 7 and 7 to 9, asking from 5 joins both boxes and from 7 takes the newer; 6
  // begins no record, so it returns false.
  for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
    if (it->after <= version) break;
    const Box& b = it->box;
    out = out.empty() ? b
                      : Box{std::min(out.x0, b.x0), std::min(out.y0, b.y0), std::max(out.x1, b.x1),
                            std::max(out.y1, b.y1)};
    // Versions are unique process-wide, so a record that begins at `version` is this image's
    // own history since then (a copy's history is its source's).
    if (it->before == version) return true;
  }
  out = {};
  return false;
}

void Image::Reinitialize(int width, int height) {
  if (width < 1 || height < 1) width = height = 0;
  width_ = width;
  height_ = height;
  pixels_.assign(ByteCount(width, height), 0);
  maker_.reset();
  dropped_ = false;
  changes_.clear();
  Touch();
}

bool Image::Assign(int width, int height, std::vector<std::uint8_t>&& bottomUpRgba8) {
  // Signs are tested first because a negative side would turn huge in ByteCount. The buffer is
  // moved only after this passes, so a refused caller keeps it.
  if (width < 0 || height < 0 || bottomUpRgba8.size() != ByteCount(width, height)) return false;
  if (width == 0 || height == 0) width = height = 0;
  width_ = width;
  height_ = height;
  pixels_ = std::move(bottomUpRgba8);
  maker_.reset();
  dropped_ = false;
  changes_.clear();
  Touch();
  return true;
}

}  // namespace engine
