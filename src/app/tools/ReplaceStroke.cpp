/*
 * Gathers matching cells by a plain scan of the skin's faces, connected or not.
 */
#include "app/tools/ReplaceStroke.h"

#include "app/tools/ToolCell.h"

namespace app {

void ReplaceStroke::Hit(Pixel& hit, std::vector<Pixel*>& cells) {
  if (done_) return;
  // Set before the lookup, so a first hit that finds no faces still uses up the stroke.
  done_ = true;
  const std::vector<BodyPart*>* faces = toolcell::FacesOfSkin(hit);
  if (!faces) return;
  const Color target = toolcell::ColorOf(hit);
  for (const BodyPart* face : *faces) {
    if (!face || !toolcell::Shown(*face)) continue;
    for (Pixel* cell : face->pixels)
      if (cell && toolcell::SameColor(toolcell::ColorOf(*cell), target)) cells.push_back(cell);
  }
}

}  // namespace app
