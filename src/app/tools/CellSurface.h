#pragma once
// A flat place on the screen besides the model where the pointer stands for a cell (the 2D
// view of the skin). The cell tools ask it before the model: where it covers the pointer, its
// cell is the frame's hit in place of the ray's, and everything after the hit (the stroke,
// the symmetry, the ink, the undo step) runs as on the model. The camera leaves the wheel and
// the pan buttons to it where it covers the pointer or holds a drag of its own. Given to every
// cell tool by ToolBox::SetSurface.
#include <glm/vec2.hpp>

namespace app {

class Pixel;

class CellSurface {
 public:
  virtual ~CellSurface() = default;
  // Whether `screenPoint` (window pixels) is on the surface and nothing of the interface lies
  // over it there: the model does not take the pointer at that point.
  virtual bool Covers(glm::vec2 screenPoint) const = 0;
  // The cell under `screenPoint` on the surface; null off it, and on a point that takes no
  // ink (a skin pixel no face shows, a hidden face's).
  virtual Pixel* CellUnder(glm::vec2 screenPoint) const = 0;
  // Whether the surface takes the view gestures (wheel, pan drag) this frame: the pointer is
  // on it, or a pan of its own is going on.
  virtual bool TakesGestures(glm::vec2 screenPoint) const = 0;
};

}  // namespace app
