#pragma once
// The inks' and strokes' one way to a cell of the skin: read its colour, paint it, erase it,
// find a face's cell by its grid place. Every tool goes through these, so that where the
// skin's pixels live is a change in this file only.
#include "app/model/BodyPart.h"
#include "app/model/Pixel.h"

namespace app::toolcell {

inline Color ColorOf(const Pixel& cell) { return cell.GetColor(); }
inline void Paint(Pixel& cell, const Color& color) { cell.ChangeColor(color); }
// Base cells turn opaque white, clothing cells transparent (still hit, no longer drawn).
inline void Erase(Pixel& cell) { cell.Erase(); }
// The cell at (i, j) of the face's grid (i the column, j the row); null outside the grid.
inline Pixel* At(const BodyPart& face, int i, int j) {
  if (i < 0 || j < 0 || i >= face.width || j >= face.height || face.pixels.empty()) return nullptr;
  return face.GetPixel(i, j);
}
// The face a cell belongs to; null for a cell outside any face.
inline BodyPart* FaceOf(const Pixel& cell) { return cell.parent; }

}  // namespace app::toolcell
