#pragma once
// The stroke of a region (the bucket's "Region" mode): a held frame stands for the cells of
// the hit cell's colour connected to it through edge neighbours on its face (same colour
// within the one colour tolerance; a flood fill bounded by the face's edges and by any other
// colour). A drag fills each region it passes over, once: a cell already filled in this
// stroke stands for nothing, so a region is not flooded again every frame, and a region the
// stroke has just painted does not spread into a neighbour of the new colour.
#include <unordered_set>
#include <vector>

#include "app/tools/Stroke.h"

namespace app {

class RegionStroke : public Stroke {
 public:
  void Begin() override { filled_.clear(); }
  void Hit(Pixel& hit, std::vector<Pixel*>& cells) override;

 private:
  std::unordered_set<const Pixel*> filled_;  // the cells listed so far in this stroke
  std::vector<Pixel*> frontier_;             // kept to reuse its memory
};

}  // namespace app
