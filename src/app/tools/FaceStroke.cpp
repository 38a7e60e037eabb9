/*
 * Expands a hit cell into its whole face's cells.
 */
#include "app/tools/FaceStroke.h"

#include "app/tools/ToolCell.h"

namespace app {

void FaceStroke::Hit(Pixel& hit, std::vector<Pixel*>& cells) {
  const BodyPart* face = toolcell::FaceOf(hit);
  if (!face) return;
  // Null slots are skipped because PaintTool::InkHit dereferences every listed cell.
  for (Pixel* cell : face->pixels)
    if (cell) cells.push_back(cell);
}

}  // namespace app
