#pragma once
// The first half of a tool: which cells a held frame's hit stands for. PaintTool asks its
// stroke once per frame in which a cell is hit, hands the cells (with their symmetry
// partners) to its ink, and tells the stroke of releases. The kinds: one cell (CellStroke), a
// run joined on a face (RunStroke, the pencil's), a whole face (FaceStroke, the bucket's).
// A stroke keeps what it needs between frames of one press (the last cell of a run).
#include <vector>

namespace app {

class Pixel;

class Stroke {
 public:
  virtual ~Stroke() = default;

  // A press begins a new stroke (before its first hit, over the interface or not).
  virtual void Begin() {}
  // Appends to `cells` the cells that this frame's hit stands for, in the order they are to
  // be inked, each at most once. `hit` is the cell under the pointer.
  virtual void Hit(Pixel& hit, std::vector<Pixel*>& cells) = 0;
  // A release in this frame, over the interface or not. True ends the frame's work before
  // the hit test (nothing is inked in that frame); the default keeps nothing and goes on.
  virtual bool Release() { return false; }
  // The mode an options strip sets, for a stroke of several modes (ModalStroke); null for none.
  virtual int* Mode() { return nullptr; }
};

}  // namespace app
