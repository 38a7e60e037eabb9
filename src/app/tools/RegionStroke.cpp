/*
 * Floods depth first from the hit cell with an explicit stack, so a large region needs no
 * recursion.
 */
#include "app/tools/RegionStroke.h"

#include "app/tools/ToolCell.h"

namespace app {

void RegionStroke::Hit(Pixel& hit, std::vector<Pixel*>& cells) {
  const BodyPart* face = toolcell::FaceOf(hit);
  if (!face || filled_.contains(&hit)) return;
  const Color target = toolcell::ColorOf(hit);
  frontier_.clear();
  frontier_.push_back(&hit);
  filled_.insert(&hit);
  while (!frontier_.empty()) {
    Pixel* cell = frontier_.back();
    frontier_.pop_back();
    cells.push_back(cell);
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : kSteps) {
      Pixel* next = toolcell::At(*face, cell->i + step[0], cell->j + step[1]);
      if (!next || !toolcell::SameColor(toolcell::ColorOf(*next), target)) continue;
      // Marked when pushed, not when popped, so a cell reached from two neighbours is listed once;
      // cells from earlier hits of the stroke are skipped too.
      if (filled_.insert(next).second) frontier_.push_back(next);
    }
  }
}

}  // namespace app
