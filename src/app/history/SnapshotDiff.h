#pragma once
// One skin snapshot of the undo history held as what sets it apart from a neighbouring
// snapshot: the positions where the two 64x64 grids differ bit for bit, with this snapshot's
// colours there. The undo controller makes one whenever it records a newer snapshot and turns
// it round at every Undo and Redo, so that only the newest snapshot needs a whole grid and a
// stroke costs what it painted.
//
// Positions are grouped in runs of consecutive grid indices; a run whose colours are all the
// same (bit for bit) keeps that colour once, so a bucket fill costs a few runs, not a colour
// per cell.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/document/SkinDocument.h"
#include "engine/Color.h"

namespace app {

class SnapshotDiff {
 public:
  static constexpr int kSkinSize = SkinDocument::kSize;
  static constexpr int kPositions = SkinDocument::kPixels;
  using Grid = SkinDocument::Pixels;  // the document's pixels: [x + 64 * y], file space

  // What turns `neighbour` into `snapshot`: every position where the two differ bit for bit,
  // with the colour of `snapshot` there.
  static SnapshotDiff Between(const Grid& snapshot, const Grid& neighbour);

  // Turns `neighbour` into this snapshot, and returns the diff that turns it back.
  SnapshotDiff SwapInto(Grid& neighbour) const;
  // Turns `neighbour` into this snapshot.
  void ApplyTo(Grid& neighbour) const;

  bool empty() const { return runs_.empty(); }
  // The number of positions where the two snapshots differ.
  std::size_t Positions() const;
  // The bytes held on the heap (capacities, not sizes).
  std::size_t Bytes() const;

 private:
  struct Run {
    std::uint16_t start = 0;
    std::uint16_t length : 15 = 0;
    std::uint16_t uniform : 1 = 0;  // one colour for the whole run, else one per position
  };
  static_assert(sizeof(Run) == 4);

  // Positions come in increasing order.
  void Append(int position, const engine::Color& c);
  void Shrink();
  template <class F>
  void ForEach(F&& f) const;  // f(position, colour) in increasing order of position

  std::vector<Run> runs_;
  std::vector<engine::Color> colors_;
};

}  // namespace app
