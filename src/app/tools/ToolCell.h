#pragma once
// The inks' and strokes' one way to a cell of the skin: read its colour, paint it, erase it,
// find a face's cell by its grid place. Every tool goes through these, so that where the
// skin's pixels live is a change in this file only.
#include <vector>

#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "engine/GameObject.h"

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
// Same colour within the one colour tolerance (the fills by colour, the undo).
inline bool SameColor(const Color& x, const Color& y) { return engine::SameColor(x, y); }
// Whether a face is shown: neither its body part nor its layer is hidden.
inline bool Shown(const BodyPart& face) { return face.gameObject().activeInHierarchy(); }
// Every face of the skin that `cell` belongs to, hidden or not; null for a cell outside any
// face or a face not yet joined to its character.
inline const std::vector<BodyPart*>* FacesOfSkin(const Pixel& cell) {
  const BodyPart* face = FaceOf(cell);
  return face && face->character ? &face->character->bodyParts : nullptr;
}

}  // namespace app::toolcell
