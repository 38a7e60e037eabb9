#pragma once
// The second half of a tool: what happens to one cell that the stroke (and the symmetry)
// chose. PaintTool calls Begin at the press, Apply for every cell of every held frame, in
// the stroke's order, and End at the release. An ink reads and writes cells only through
// ToolCell.h, and takes what it needs of the stroke (colour, random generator, cells
// already inked) from the ToolLoop. The inks: PaintInk, EraseInk, PickInk.
namespace app {

class Pixel;
class ToolLoop;

class Ink {
 public:
  virtual ~Ink() = default;

  virtual void Begin(ToolLoop&) {}
  virtual void Apply(Pixel& cell, ToolLoop& loop) = 0;
  // Inks `partner`, which the symmetry gave as an image of `source`, a cell of the stroke's own
  // that this frame has already given to Apply. The default inks the partner as any cell (a
  // shade acts on the partner's own colour); an ink whose result is not the cell's alone (a
  // random draw per cell, as noise) gives the partner the source's result instead, so the two
  // sides match: toolcell::Paint(partner, toolcell::ColorOf(source)).
  virtual void ApplyMirrored(Pixel& partner, const Pixel& source, ToolLoop& loop) {
    (void)source;
    Apply(partner, loop);
  }
  virtual void End(ToolLoop&) {}
  // Whether the ink changes cells. Its strokes are then steps of the undo history; an ink
  // that changes none (the dropper's) records nothing.
  virtual bool ChangesCells() const { return true; }
  // The mode an options strip sets, for an ink of several modes (ModalInk); null for none.
  virtual int* Mode() { return nullptr; }
};

}  // namespace app
