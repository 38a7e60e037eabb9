#pragma once
// The skin layout of the game and where each face of the 3D character sits. This is the scene
// data of the model: twelve boxes (six base body parts, six clothing-layer boxes slightly
// larger) of six faces each. Used by the scene builder and by tests that check placement.
//
// Spaces: skin (i from the left, j from the BOTTOM of the 64x64 image), file (x from the left,
// row from the TOP), character (world units around the character's origin; y up, the
// character faces -z, so its own right hand is at -x; one skin pixel is 0.2 units).
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "app/document/ArmShape.h"

namespace app {

enum class FaceSide { Top, Bottom, Right, Front, Left, Back };

struct BoxLayout {
  const char* name;          // "Head", "HeadCloth", ...
  const char* partName;      // the base part this box belongs to ("Head" for the hat)
  int width, height, depth;  // skin pixels
  int u, v;                  // texture origin, file space
  bool clothing;
  bool inLegacyLayout;  // present in 64x32 files
};

// The twelve boxes in scene order: each base part followed by its clothing box; classic arms.
const std::array<BoxLayout, 12>& Boxes();
// The same for an arm shape: slim arms and their sleeves are 3 wide, their faces laid out in
// the skin as for a 3-wide box from the same corner.
std::array<BoxLayout, 12> Boxes(ArmShape shape);

struct FaceLayout {
  std::string name;  // "Head.front", ...
  FaceSide side;
  int skinX, skinY;   // lower-left of the rectangle, skin space
  int width, height;  // cells (= skin columns, rows)
  bool clothing;
  bool reversedPixel;
  // Placement in character space: the centre of cell [0, 0], the rotation whose local x runs
  // along the cell columns and local y along the cell rows, and the scale that makes cells
  // 0.2 units apart at a cell scale of 0.2 (clothing faces are a little larger).
  glm::vec3 origin;
  glm::quat rotation;
  glm::vec3 scale;
};

// The six faces of a box, in the order top, bottom, right, front, left, back.
std::array<FaceLayout, 6> FacesOf(const BoxLayout& box);

inline constexpr float kCellSize = 0.2f;

}  // namespace app
