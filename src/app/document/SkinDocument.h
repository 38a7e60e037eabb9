#pragma once
// The skin being edited: the one owner of its 64x64 pixels, both layers in the one image as the
// file holds them. Everything else that shows or keeps the skin (the 3D cells and their sheets,
// the undo history, the autosave, the write-outs, the UI map) reads it here or follows its
// notice; none keeps a copy of the colours. Owned by the Character.
//
// Pixel space: FILE coordinates, here and in all code that speaks to the document: (x, y), x the
// column from the left, y the row from the TOP (y = 0 is the file's first row), index x + 64 * y.
// (engine::Image counts rows from the bottom; ToImage and ReplaceFrom do the flip.)
//
// Colours are kept as the floats they were painted with: a cell reads back exactly what was
// set, and the undo history gives back exactly the floats it recorded. They become 8-bit only
// when written out (ToImage), as a PNG holds them.
//
// The notice: every change that alters a pixel (bit for bit) calls the listeners once with the
// rectangle that holds the changed pixels, after the pixels are stored, and advances
// revision(). A write that changes nothing calls no one and keeps the revision. With no
// listener a change costs a store and a counter.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Color.h"

namespace engine {
class Image;
}

namespace app {

// A rectangle of skin pixels, file space: columns [x, x + width), rows [y, y + height).
struct SkinRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const SkinRect&, const SkinRect&) = default;
};

// One skin pixel, file space; (-1, -1) for none.
struct SkinPoint {
  int x = -1, y = -1;
  bool valid() const { return x >= 0 && y >= 0; }
  friend bool operator==(const SkinPoint&, const SkinPoint&) = default;
};

class SkinDocument {
 public:
  static constexpr int kSize = 64;
  static constexpr int kPixels = kSize * kSize;
  using Pixels = std::array<engine::Color, kPixels>;  // [x + 64 * y], file space
  using Listener = std::function<void(const SkinRect& changed)>;
  static constexpr SkinRect kWhole{0, 0, kSize, kSize};

  static constexpr bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kSize && y < kSize; }
  static constexpr std::size_t IndexOf(int x, int y) {
    return static_cast<std::size_t>(x + kSize * y);
  }

  // Transparent black throughout, revision 0.
  SkinDocument() = default;
  SkinDocument(const SkinDocument&) = delete;
  SkinDocument& operator=(const SkinDocument&) = delete;

  // Transparent black outside the skin.
  engine::Color Get(int x, int y) const {
    return Inside(x, y) ? pixels_[IndexOf(x, y)] : engine::Color{};
  }
  engine::Color Get(SkinPoint p) const { return Get(p.x, p.y); }
  // Stores one pixel; true when it changed. Outside the skin: nothing, false.
  bool Set(int x, int y, const engine::Color& color);
  bool Set(SkinPoint p, const engine::Color& color) { return Set(p.x, p.y, color); }

  const Pixels& pixels() const { return pixels_; }
  // The whole image at once (a load, an undo): one notice with the rectangle around every
  // pixel that changed; none when nothing did.
  void Replace(const Pixels& pixels);
  // A 64x64 engine::Image (rows from the bottom) as the whole image; false, and nothing
  // changes, for any other size.
  bool ReplaceFrom(const engine::Image& image);
  // The pixels as 8-bit, as a 64x64 engine::Image (rows from the bottom, as the PNG coder
  // takes it). `keep`, when given, says per index which pixels are written; the others are
  // transparent black.
  engine::Image ToImage(const std::vector<bool>* keep = nullptr) const;

  // Advances with every change; equal revisions mean equal pixels.
  std::uint64_t revision() const { return revision_; }

  // Listeners are called in the order they were added. A listener must not add or remove
  // listeners while it is called. Returns the handle for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int handle);

 private:
  void Changed(const SkinRect& rect);

  Pixels pixels_{};
  std::uint64_t revision_ = 0;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextHandle_ = 1;
};

}  // namespace app
