#include "app/model/ArmConvert.h"

#include <algorithm>
#include <string_view>

namespace app {

namespace {

// A face's rectangle in the skin, file space.
struct FaceRect {
  int x, y, width, height;
};

FaceRect RectOf(const BoxLayout& b, FaceSide side) {
  const int u = b.u, v = b.v, w = b.width, h = b.height, d = b.depth;
  switch (side) {
    case FaceSide::Top:
      return {u + d, v, w, d};
    case FaceSide::Bottom:
      return {u + d + w, v, w, d};
    case FaceSide::Right:
      return {u, v + d, d, h};
    case FaceSide::Front:
      return {u + d, v + d, w, h};
    case FaceSide::Left:
      return {u + d + w, v + d, d, h};
    case FaceSide::Back:
      break;
  }
  return {u + 2 * d + w, v + d, w, h};
}

constexpr FaceSide kSides[] = {FaceSide::Top,   FaceSide::Bottom, FaceSide::Right,
                               FaceSide::Front, FaceSide::Left,   FaceSide::Back};

bool Widens(FaceSide side) { return side != FaceSide::Left && side != FaceSide::Right; }

// The column of the old face (width `from`) that column `j` of the new one (width `to`) shows:
// the inner column dropped or repeated, the others in order.
int SourceColumn(int j, bool innerIsLast, int from, int to) {
  if (innerIsLast) return std::min(j, from - 1);
  return std::max(0, j - (to - from));
}

}  // namespace

int InnerArmColumn(bool rightArm, FaceSide side, int width) {
  const bool last = (side == FaceSide::Back) != rightArm;
  return last ? width - 1 : 0;
}

void ConvertArmPixels(SkinDocument& skin, ArmShape from, ArmShape to) {
  if (from == to) return;
  const SkinDocument::Pixels& old = skin.pixels();
  SkinDocument::Pixels out = old;
  const std::array<BoxLayout, 12> fromBoxes = Boxes(from), toBoxes = Boxes(to);
  for (std::size_t k = 0; k < fromBoxes.size(); ++k) {
    const BoxLayout& a = fromBoxes[k];
    const BoxLayout& b = toBoxes[k];
    const std::string_view part = a.partName;
    if (part != "RightArm" && part != "LeftArm") continue;
    const bool rightArm = part == "RightArm";
    // What the old layout used and the new one does not stays transparent.
    for (FaceSide side : kSides) {
      const FaceRect r = RectOf(a, side);
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) out[SkinDocument::IndexOf(x, y)] = {};
    }
    for (FaceSide side : kSides) {
      const FaceRect src = RectOf(a, side), dst = RectOf(b, side);
      const bool innerIsLast = InnerArmColumn(rightArm, side, a.width) == a.width - 1;
      for (int j = 0; j < dst.width; ++j) {
        const int sj = Widens(side) ? SourceColumn(j, innerIsLast, a.width, b.width) : j;
        for (int i = 0; i < dst.height; ++i)
          out[SkinDocument::IndexOf(dst.x + j, dst.y + i)] =
              old[SkinDocument::IndexOf(src.x + sj, src.y + i)];
      }
    }
  }
  skin.Replace(out);
}

}  // namespace app
