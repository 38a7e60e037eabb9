#pragma once
// The stroke of a whole face (the bucket): a held frame stands for every cell of the face
// under the pointer, edge to edge, whatever they show (not a flood fill); a drag repeats it on
// every face the pointer crosses. A cell outside any face stands for nothing.
#include "app/tools/Stroke.h"

namespace app {

class FaceStroke : public Stroke {
 public:
  void Hit(Pixel& hit, std::vector<Pixel*>& cells) override;
};

}  // namespace app
