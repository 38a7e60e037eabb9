#pragma once
// The stroke of a colour (the bucket's "Replace colour" mode): the first cell a stroke hits
// stands for every shown cell of the whole skin with its colour (within the one colour
// tolerance), on both layers; cells of a hidden body part or of the hidden clothing layer are
// left as they are. Once per stroke: the rest of a drag stands for nothing.
#include <vector>

#include "app/tools/Stroke.h"

namespace app {

class ReplaceStroke : public Stroke {
 public:
  void Begin() override { done_ = false; }
  void Hit(Pixel& hit, std::vector<Pixel*>& cells) override;

 private:
  bool done_ = false;
};

}  // namespace app
