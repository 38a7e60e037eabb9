/*
 * Turns an arm shape into its name and its PNG text chunk and back, and works it out from the
 * pixels for a skin whose chunks name none.
 */
#include "app/document/ArmShape.h"

namespace app {

namespace {

// The base-layer columns the classic arms use and the slim ones leave out, file space.
struct Area {
  // Both ends are included: the first area below is 2 by 4 pixels.
  int x0, x1, y0, y1;
};
constexpr Area kClassicOnly[] = {
    {50, 51, 16, 19}, {54, 55, 20, 31}, {42, 43, 48, 51}, {46, 47, 52, 63}};

}  // namespace

const char* ArmShapeName(ArmShape shape) { return shape == ArmShape::Slim ? "slim" : "classic"; }

std::optional<ArmShape> ArmShapeFromName(std::string_view name) {
  if (name == "classic") return ArmShape::Classic;
  if (name == "slim") return ArmShape::Slim;
  return std::nullopt;
}

engine::PngText ModelText(ArmShape shape) { return {kModelKeyword, ArmShapeName(shape)}; }

std::optional<ArmShape> KeptArmShape(const std::vector<engine::PngText>& texts) {
  // An unknown value does not end the search; a later chunk may still name a shape.
  for (const engine::PngText& t : texts)
    if (t.keyword == kModelKeyword)
      if (std::optional<ArmShape> shape = ArmShapeFromName(t.text)) return shape;
  return std::nullopt;
}

// The first pixel below full alpha settles it; written as a negation, the test also counts a NaN
// alpha as not opaque.
ArmShape DetectArmShape(const SkinDocument& skin) {
  for (const Area& a : kClassicOnly)
    for (int y = a.y0; y <= a.y1; ++y)
      for (int x = a.x0; x <= a.x1; ++x)
        if (!(skin.Get(x, y).a >= 1.0f)) return ArmShape::Slim;
  return ArmShape::Classic;
}

}  // namespace app
