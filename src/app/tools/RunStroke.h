#pragma once
// The joined stroke (the pencil's): a held frame stands for the cell under the pointer and,
// when the last cell of the stroke lies on the same face, the straight run of cells from that
// one up to (not including) the hit, so fast strokes leave no gaps. A release, over the
// interface or not, ends the run and the frame's work (in a release frame nothing is inked).
#include "app/tools/Stroke.h"

namespace app {

class RunStroke : public Stroke {
 public:
  // The last cell of the stroke, which the next hit on its face is joined to; null after a
  // release. Cells live as long as the scene, so a remembered cell is gone only when null.
  Pixel* lastPixelPainted = nullptr;

  void Hit(Pixel& hit, std::vector<Pixel*>& cells) override;
  bool Release() override;

 private:
  void AddRun(const Pixel& from, const Pixel& to, std::vector<Pixel*>& cells) const;
};

}  // namespace app
