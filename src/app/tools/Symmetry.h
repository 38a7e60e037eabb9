#pragma once
// The one place between the cells a stroke hit and the ink: a symmetry adds each cell's
// partners (its mirror images), which are then inked in the same frame, the same stroke and
// the same undo step. PaintTool asks it once for every cell of the stroke's frame, when its
// ink changes cells (the dropper picks the hit cell's colour alone); a partner already among
// the frame's cells is not inked twice. The default adds none.
#include <vector>

namespace app {

class Pixel;

class Symmetry {
 public:
  virtual ~Symmetry() = default;
  // Appends the partner cells of `cell` to `out`; `cell` itself is not to be added.
  virtual void AddPartners(Pixel& cell, std::vector<Pixel*>& out) const = 0;
};

// No partners: each cell is inked alone.
class NoSymmetry final : public Symmetry {
 public:
  void AddPartners(Pixel&, std::vector<Pixel*>&) const override {}
};

}  // namespace app
