#include "app/history/SnapshotDiff.h"

#include <cstring>

namespace app {

namespace {

static_assert(sizeof(engine::Color) == 4 * sizeof(float), "colours are compared as raw bits");

// Bit for bit, not within the tolerance the history records by: a diff has to give back
// exactly the floats its snapshot was taken with (0.0 and -0.0 differ here, as they should).
bool SameBits(const engine::Color& x, const engine::Color& y) {
  return std::memcmp(&x, &y, sizeof(engine::Color)) == 0;
}

}  // namespace

SnapshotDiff SnapshotDiff::Between(const Grid& snapshot, const Grid& neighbour) {
  SnapshotDiff diff;
  for (int p = 0; p < kPositions; ++p) {
    const auto at = static_cast<std::size_t>(p);
    if (!SameBits(snapshot[at], neighbour[at])) diff.Append(p, snapshot[at]);
  }
  diff.Shrink();
  return diff;
}

template <class F>
void SnapshotDiff::ForEach(F&& f) const {
  std::size_t color = 0;
  for (const Run& run : runs_) {
    for (int k = 0; k < run.length; ++k)
      f(run.start + k, colors_[run.uniform ? color : color + static_cast<std::size_t>(k)]);
    color += run.uniform ? 1u : run.length;
  }
}

SnapshotDiff SnapshotDiff::SwapInto(Grid& neighbour) const {
  // The same positions differ both ways, so the way back holds the neighbour's colours there.
  SnapshotDiff back;
  ForEach([&](int p, const engine::Color& c) {
    engine::Color& cell = neighbour[static_cast<std::size_t>(p)];
    back.Append(p, cell);
    cell = c;
  });
  back.Shrink();
  return back;
}

void SnapshotDiff::ApplyTo(Grid& neighbour) const {
  ForEach([&](int p, const engine::Color& c) { neighbour[static_cast<std::size_t>(p)] = c; });
}

std::size_t SnapshotDiff::Positions() const {
  std::size_t n = 0;
  for (const Run& run : runs_) n += run.length;
  return n;
}

std::size_t SnapshotDiff::Bytes() const {
  return runs_.capacity() * sizeof(Run) + colors_.capacity() * sizeof(engine::Color);
}

void SnapshotDiff::Append(int position, const engine::Color& c) {
  if (!runs_.empty()) {
    Run& last = runs_.back();
    if (position == last.start + last.length) {
      const bool repeats = SameBits(c, colors_.back());
      if (last.uniform) {
        if (repeats) {
          ++last.length;
          return;
        }
      } else if (!repeats) {
        ++last.length;
        colors_.push_back(c);
        return;
      } else if (last.length == 1) {
        last.uniform = 1;
        last.length = 2;
        return;
      } else {
        // The run's last colour repeats: it moves into a uniform run of its own, and as it
        // is the last colour stored, the new run finds it where it expects it.
        --last.length;
        runs_.push_back({static_cast<std::uint16_t>(position - 1), 2, 1});
        return;
      }
    }
  }
  runs_.push_back({static_cast<std::uint16_t>(position), 1, 0});
  colors_.push_back(c);
}

void SnapshotDiff::Shrink() {
  // A diff is never changed once built, and the history keeps thousands of them.
  runs_.shrink_to_fit();
  colors_.shrink_to_fit();
}

}  // namespace app
