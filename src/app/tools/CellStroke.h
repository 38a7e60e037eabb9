#pragma once
// The stroke of one cell: every held frame stands for the cell under the pointer alone (the
// eraser and the dropper). Keeps nothing between frames and ignores releases.
#include "app/tools/Stroke.h"

namespace app {

class CellStroke : public Stroke {
 public:
  void Hit(Pixel& hit, std::vector<Pixel*>& cells) override { cells.push_back(&hit); }
};

}  // namespace app
