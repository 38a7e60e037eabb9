#pragma once
// A 2D RGBA8 pixel store. The character keeps its working skin in one, the PNG coder fills and
// reads them, Resources hands them out by name, and the renderers upload them as textures.
//
// Image space: x is the column from the left, y is the row from the BOTTOM (y = 0 is the bottom
// row), so skin pixel (i, j) is image pixel (i, j). Rows are stored bottom-up in memory, four bytes
// a pixel (r, g, b, a). A PNG file stores its rows top-down; the PNG coder does the flip.
//
// Out of range: reads outside the image give transparent black and writes outside it do nothing,
// so callers that walk a fixed 64x64 skin layout over a smaller image need no bounds checks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Color.h"

namespace engine {

class Image {
 public:
  // An empty 0x0 image.
  Image();
  // A width x height image of transparent black. A width or height below 1 gives an empty image.
  Image(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // (x, y) in image space (y from the bottom).
  Color GetPixel(int x, int y) const;
  // Stores the colour quantised with ToRgba8.
  void SetPixel(int x, int y, const Color& color);
  Rgba8 GetPixel8(int x, int y) const;
  void SetPixel8(int x, int y, const Rgba8& pixel);

  // Resizes to width x height and clears every pixel to transparent black.
  void Reinitialize(int width, int height);

  // Takes over a whole pixel buffer: bottom-up rows, 4 bytes a pixel, exactly width * height * 4
  // bytes. Returns false and leaves the image unchanged when the size does not match. The PNG
  // decoder uses it so that a failed decode never touches the target.
  bool Assign(int width, int height, std::vector<std::uint8_t>&& bottomUpRgba8);

  // Bottom-up rows, 4 bytes a pixel, width() * height() pixels. May be null for an empty image.
  const std::uint8_t* data() const {
    Restore();
    return pixels_.data();
  }
  std::size_t sizeInBytes() const {
    Restore();
    return pixels_.size();
  }

  // Pixels that can be made again. An image whose content comes from somewhere that gives the
  // same pixels every time (a PNG of the app's own, a drawn shape) is handed how to make them
  // (bottom-up RGBA8 of this image's size); then the one who has copied them elsewhere (the
  // interface's renderer, into a texture) may drop them, and the next read makes them again.
  // Nothing a reader sees changes: size, pixels and version stay, and every read or write
  // finds the pixels in place. Any change of content forgets the maker (the pixels are the
  // image's own from then on). Main thread only, like every user of a shared image.
  using PixelMaker = std::function<std::vector<std::uint8_t>()>;
  void SetPixelMaker(std::shared_ptr<const PixelMaker> maker) { maker_ = std::move(maker); }
  // Frees the pixels when a maker can give them back; does nothing otherwise.
  void DropPixels() const;
  bool pixelsDropped() const { return dropped_; }
  // A width x height image whose pixels `maker` gives when they are first read: one that is
  // only drawn never holds them past its upload.
  static Image MadeWhenRead(int width, int height, std::shared_ptr<const PixelMaker> maker);

  // Identifies the current content. Every change of pixels or size takes a fresh value from one
  // process-wide counter, so two different contents never share a version even across images
  // (a texture cache keyed by version stays right when an image is replaced by assignment).
  // A copy shares the version of its source because it holds the same pixels.
  std::uint64_t version() const { return version_; }

  // Whether every pixel is wholly opaque (alpha 255; an empty image is not): drawn anywhere, it
  // hides all that was under it. Read once per content and kept until the next change; pixels
  // that had been dropped are dropped again after the read.
  bool Opaque() const;

  // Pixels [x0, x1) x [y0, y1) in image space.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    friend bool operator==(const Box&, const Box&) = default;
  };
  // The box around every pixel changed since this image had `version`: false when that is not
  // known (the image was resized or replaced since, or changed too often to keep count), so
  // any pixel may have changed. Each ask starts a new record, so the next one's box holds only
  // the pixels set after it (a view that redraws just the squares a stroke painted).
  bool ChangedSince(std::uint64_t version, Box& out) const;

 private:
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           4;
  }
  void Touch();
  // Before a read: the dropped pixels made again (transparent black if the maker fails).
  void Restore() const {
    if (dropped_) RestoreNow();
  }
  void RestoreNow() const;
  // Touch, for one pixel set in place.
  void TouchPixel(int x, int y);

  // What the last changes were: each record holds every pixel set from version `before` (not
  // included) to `after`. Consecutive: each begins where the one before it ended.
  struct Change {
    std::uint64_t before = 0, after = 0;
    Box box;
  };
  static constexpr std::size_t kChanges = 8;
  mutable std::vector<Change> changes_;
  mutable bool sealed_ = false;  // the newest record was asked about: the next change starts one

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
  std::shared_ptr<const PixelMaker> maker_;  // shared by copies, which hold the same pixels
  mutable bool dropped_ = false;
  mutable std::uint64_t opaqueKnownFor_ = ~std::uint64_t{0};  // the version Opaque last read
  mutable bool opaque_ = false;
};

}  // namespace engine
