#include "app/tools/MirrorSymmetry.h"

#include <string>

#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/model/SkinLayout.h"
#include "engine/Log.h"

namespace app {

namespace {

// The box on the other side of the middle plane: "RightArmCloth" <-> "LeftArmCloth"; the head
// and the body are their own.
std::string OtherSide(const std::string& name) {
  if (name.starts_with("Right")) return "Left" + name.substr(5);
  if (name.starts_with("Left")) return "Right" + name.substr(4);
  return name;
}

FaceSide OtherSide(FaceSide side) {
  if (side == FaceSide::Right) return FaceSide::Left;
  if (side == FaceSide::Left) return FaceSide::Right;
  return side;
}

// The face's top row in file space (its rectangle is placed in skin space, rows from the
// bottom). The cell rows of a reversed face run the other way on both partners alike, so
// pairing the file rows keeps the cell rows too.
int TopRow(const FaceLayout& f) { return SkinDocument::kSize - f.skinY - f.height; }

MirrorSymmetry::Table BuildTable(ArmShape shape) {
  MirrorSymmetry::Table table;
  table.fill(-1);
  const std::array<BoxLayout, 12> boxes = Boxes(shape);
  auto find = [&boxes](const std::string& name) -> const BoxLayout* {
    for (const BoxLayout& b : boxes)
      if (name == b.name) return &b;
    return nullptr;
  };
  // In the scene's order, so that where two faces' rectangles overlap the later face wins, as
  // it does in the character's map of cells.
  for (const BoxLayout& box : boxes) {
    const BoxLayout* other = find(OtherSide(box.name));
    if (!other) continue;
    const std::array<FaceLayout, 6> faces = FacesOf(box), others = FacesOf(*other);
    for (const FaceLayout& f : faces) {
      const FaceLayout* g = nullptr;
      for (const FaceLayout& candidate : others)
        if (candidate.side == OtherSide(f.side)) g = &candidate;
      if (!g || g->width != f.width || g->height != f.height) {
        engine::log::Error("Mirror: {} has no partner face of its size", f.name);
        continue;
      }
      for (int c = 0; c < f.width; ++c)
        for (int r = 0; r < f.height; ++r) {
          const int x = f.skinX + c, y = TopRow(f) + r;
          const int px = g->skinX + (f.width - 1 - c), py = TopRow(*g) + r;
          if (!SkinDocument::Inside(x, y) || !SkinDocument::Inside(px, py)) continue;
          table[SkinDocument::IndexOf(x, y)] =
              static_cast<std::int16_t>(SkinDocument::IndexOf(px, py));
        }
    }
  }
  return table;
}

}  // namespace

const MirrorSymmetry::Table& MirrorSymmetry::PartnerTable(ArmShape shape) {
  static const Table classic = BuildTable(ArmShape::Classic);
  static const Table slim = BuildTable(ArmShape::Slim);
  return shape == ArmShape::Slim ? slim : classic;
}

SkinPoint MirrorSymmetry::Partner(SkinPoint p, ArmShape shape) {
  if (!SkinDocument::Inside(p.x, p.y)) return {};
  const int q = PartnerTable(shape)[SkinDocument::IndexOf(p.x, p.y)];
  if (q < 0) return {};
  return {q % SkinDocument::kSize, q / SkinDocument::kSize};
}

void MirrorSymmetry::AddPartners(Pixel& cell, std::vector<Pixel*>& out) const {
  const Character* character = cell.parent ? cell.parent->character : nullptr;
  if (!character) return;
  const SkinPoint partner = Partner(cell.SkinPixel(), character->armShape());
  if (!partner.valid()) return;
  Pixel* image = character->CellAt(partner.x, partner.y);
  if (image && image != &cell) out.push_back(image);
}

}  // namespace app
