#include "app/model/SkinLayout.h"

namespace app {

namespace {

// Base boxes' min corners in character space, in skin pixels. The model stands centred on the
// origin, 32 pixels tall: legs at the bottom, the body above them, arms beside it, the head on
// top. An arm's inner side is against the body whatever its width; a slim (3-wide) arm hangs
// half a pixel lower, as the game draws it.
glm::vec3 MinCornerPx(const BoxLayout& b) {
  const std::string part = b.partName;
  const float armY = b.width == 3 ? -4.5f : -4.0f;
  if (part == "Head") return {-4, 8, -4};
  if (part == "Body") return {-4, -4, -2};
  if (part == "RightArm") return {-4.0f - static_cast<float>(b.width), armY, -2};
  if (part == "LeftArm") return {4, armY, -2};
  if (part == "RightLeg") return {-4, -16, -2};
  return {0, -16, -2};  // LeftLeg
}

// Clothing boxes stand out by this much on every side, in skin pixels.
float InflationPx(const BoxLayout& b) {
  if (!b.clothing) return 0.0f;
  return std::string(b.partName) == "Head" ? 0.5f : 0.25f;
}

glm::quat FromAxes(const glm::vec3& x, const glm::vec3& y) {
  return glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}

}  // namespace

const std::array<BoxLayout, 12>& Boxes() {
  static const std::array<BoxLayout, 12> kBoxes = {{
      {"Head", "Head", 8, 8, 8, 0, 0, false, true},
      {"HeadCloth", "Head", 8, 8, 8, 32, 0, true, true},
      {"Body", "Body", 8, 12, 4, 16, 16, false, true},
      {"BodyCloth", "Body", 8, 12, 4, 16, 32, true, false},
      {"RightArm", "RightArm", 4, 12, 4, 40, 16, false, true},
      {"RightArmCloth", "RightArm", 4, 12, 4, 40, 32, true, false},
      {"LeftArm", "LeftArm", 4, 12, 4, 32, 48, false, false},
      {"LeftArmCloth", "LeftArm", 4, 12, 4, 48, 48, true, false},
      {"RightLeg", "RightLeg", 4, 12, 4, 0, 16, false, true},
      {"RightLegCloth", "RightLeg", 4, 12, 4, 0, 32, true, false},
      {"LeftLeg", "LeftLeg", 4, 12, 4, 16, 48, false, false},
      {"LeftLegCloth", "LeftLeg", 4, 12, 4, 0, 48, true, false},
  }};
  return kBoxes;
}

std::array<BoxLayout, 12> Boxes(ArmShape shape) {
  std::array<BoxLayout, 12> boxes = Boxes();
  if (shape == ArmShape::Slim)
    for (BoxLayout& b : boxes) {
      const std::string part = b.partName;
      if (part == "RightArm" || part == "LeftArm") b.width = 3;
    }
  return boxes;
}

std::array<FaceLayout, 6> FacesOf(const BoxLayout& b) {
  const int W = b.width, H = b.height, D = b.depth;
  const float d = InflationPx(b);
  const glm::vec3 lo = (MinCornerPx(b) - glm::vec3(d)) * kCellSize;
  const glm::vec3 hi = (MinCornerPx(b) + glm::vec3(W, H, D) + glm::vec3(d)) * kCellSize;
  const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

  // Each face is described as a viewer outside the box sees it: the picture's lower-left
  // corner, its rightward axis and its upward axis. The bottom face is the exception: the game
  // shows it as seen from above through the body, so it is placed as seen from below with its
  // rows flipped.
  struct Frame {
    FaceSide side;
    const char* suffix;
    int fileCol, fileRow, cols, rows;
    glm::vec3 corner, right, up;
    bool reversed;
  };
  const int u = b.u, v = b.v;
  const Frame frames[6] = {
      {FaceSide::Top, "top", u + D, v, W, D, {lo.x, hi.y, lo.z}, X, Z, false},
      {FaceSide::Bottom, "bottom", u + D + W, v, W, D, {lo.x, lo.y, hi.z}, X, -Z, true},
      {FaceSide::Right, "right", u, v + D, D, H, {lo.x, lo.y, hi.z}, -Z, Y, false},
      {FaceSide::Front, "front", u + D, v + D, W, H, {lo.x, lo.y, lo.z}, X, Y, false},
      {FaceSide::Left, "left", u + D + W, v + D, D, H, {hi.x, lo.y, lo.z}, Z, Y, false},
      {FaceSide::Back, "back", u + 2 * D + W, v + D, W, H, {hi.x, lo.y, hi.z}, -X, Y, false},
  };
  const glm::vec3 extent = hi - lo;
  auto along = [&](const glm::vec3& axis) { return glm::abs(glm::dot(axis, extent)); };

  std::array<FaceLayout, 6> out;
  for (int k = 0; k < 6; ++k) {
    const Frame& f = frames[k];
    const float pitchX = along(f.right) / f.cols, pitchY = along(f.up) / f.rows;
    FaceLayout& face = out[k];
    face.name = std::string(b.name) + "." + f.suffix;
    face.side = f.side;
    face.skinX = f.fileCol;
    face.skinY = 64 - f.fileRow - f.rows;
    face.width = f.cols;
    face.height = f.rows;
    face.clothing = b.clothing;
    face.reversedPixel = f.reversed;
    face.origin = f.corner + f.right * (pitchX * 0.5f) + f.up * (pitchY * 0.5f);
    face.rotation = FromAxes(f.right, f.up);
    face.scale = {pitchX / kCellSize, pitchY / kCellSize, 1.0f};
  }
  return out;
}

}  // namespace app
