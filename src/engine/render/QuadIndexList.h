#pragma once
// The element list of exactly the quads a draw names, for a device that draws them with one
// indexed call: GlDevice keeps one and uploads it to its element buffer only when `Update`
// says the list changed. The drawn set changes only when a quad is shown or hidden or the view
// turns across a plane, so most frames reuse the uploaded list. Indices are 16-bit while every
// vertex of the quad buffer fits (GLES 3.0 draws those without an extension), else 32-bit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace engine {

class QuadIndexList {
 public:
  // The largest quad buffer whose vertices 16-bit indices can name.
  static constexpr std::size_t kMaxNarrowQuads = 65536 / 4;

  // Makes the list name the quads of `runs` (clipped to the first `quadCapacity` quads), each
  // as the triangles (0,1,2) and (0,2,3) of its four vertices. True when the list differs from
  // the one of the last Update (or Invalidate was called since): the caller uploads it.
  bool Update(std::span<const QuadRun> runs, std::size_t quadCapacity) {
    clipped_.clear();
    for (const QuadRun& run : runs) {
      if (run.first >= quadCapacity) continue;
      const std::size_t count = std::min(run.count, quadCapacity - run.first);
      if (count == 0) continue;
      // Neighbouring runs name the same indices as one run: merged, the cache sees them equal.
      if (!clipped_.empty() && clipped_.back().first + clipped_.back().count == run.first)
        clipped_.back().count += count;
      else
        clipped_.push_back({run.first, count});
    }
    const bool wide = quadCapacity > kMaxNarrowQuads;
    if (valid_ && wide == wide_ && clipped_ == built_) return false;
    valid_ = true;
    wide_ = wide;
    built_.swap(clipped_);
    narrow_.clear();
    wideIndices_.clear();
    count_ = 0;
    for (const QuadRun& run : built_) {
      for (std::size_t q = run.first; q < run.first + run.count; ++q) {
        const std::size_t base = q * 4;
        const std::size_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        for (std::size_t i : quad) {
          if (wide_)
            wideIndices_.push_back(static_cast<std::uint32_t>(i));
          else
            narrow_.push_back(static_cast<std::uint16_t>(i));
        }
      }
      count_ += run.count * 6;
    }
    ++builds_;
    return true;
  }
  // The next Update rebuilds whatever it is given (the device's element buffer was replaced).
  void Invalidate() { valid_ = false; }

  bool wide() const { return wide_; }
  std::size_t indexCount() const { return count_; }
  std::span<const std::uint16_t> narrow() const { return narrow_; }
  std::span<const std::uint32_t> wideIndices() const { return wideIndices_; }
  // The list's bytes, whichever width it has.
  const void* data() const {
    return wide_ ? static_cast<const void*>(wideIndices_.data())
                 : static_cast<const void*>(narrow_.data());
  }
  std::size_t bytes() const {
    return wide_ ? wideIndices_.size() * sizeof(std::uint32_t)
                 : narrow_.size() * sizeof(std::uint16_t);
  }
  // The lowest and highest vertex the list names (both 0 when it is empty), for a ranged draw.
  std::size_t firstVertex() const { return built_.empty() ? 0 : built_.front().first * 4; }
  std::size_t lastVertex() const {
    return built_.empty() ? 0 : (built_.back().first + built_.back().count) * 4 - 1;
  }
  // How many times the list was rebuilt.
  std::uint64_t builds() const { return builds_; }

 private:
  std::vector<QuadRun> built_, clipped_;
  std::vector<std::uint16_t> narrow_;
  std::vector<std::uint32_t> wideIndices_;
  std::size_t count_ = 0;
  std::uint64_t builds_ = 0;
  bool wide_ = false;
  bool valid_ = false;
};

}  // namespace engine
