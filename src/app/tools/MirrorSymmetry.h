#pragma once
// Mirror painting's symmetry: a cell's partner is its image through the body's middle plane
// (x = 0 in character space), on the same layer. The front, back, top and bottom faces of a
// limb map to the same face of the other limb, and a limb's right face to the other limb's
// left face (faces are named after their box's side); the head and the body map onto
// themselves the same way. Columns are flipped (i <-> w-1-i on the front, back, top and
// bottom; i <-> d-1-i between a right and a left face), rows stay. The sides of a box are as
// wide as it is deep, so a face's partner always has its size.
//
// The pairing is worked out from the faces' layout (SkinLayout) for each arm shape once, as a
// table from skin pixel to partner skin pixel, and a cell's partner is the cell that shows the
// partner pixel (Character::CellAt); the character's current shape picks the table, so a switch
// of shape needs no notice. A cell on the middle column of an odd-width face that maps onto
// itself would be its own partner and gets none (no face of the model is such a face: the
// head's and the body's are 8 wide, and a slim arm's 3-wide faces pair with the other arm's).
#include <array>
#include <cstdint>

#include "app/document/ArmShape.h"
#include "app/document/SkinDocument.h"
#include "app/tools/Symmetry.h"

namespace app {

class MirrorSymmetry final : public Symmetry {
 public:
  // [x + 64 * y], file space: the partner's index, or -1 for a pixel no face shows.
  using Table = std::array<std::int16_t, SkinDocument::kPixels>;

  // The table of an arm shape; built on first use, kept for the process.
  static const Table& PartnerTable(ArmShape shape);
  // The partner pixel of `p` (file space) in that shape; none for a pixel no face shows.
  static SkinPoint Partner(SkinPoint p, ArmShape shape);

  // The cell showing the partner pixel of `cell`'s pixel, in its character's arm shape; none
  // for a cell without a character, a pixel without a partner, or a cell that is its own.
  void AddPartners(Pixel& cell, std::vector<Pixel*>& out) const override;
};

}  // namespace app
