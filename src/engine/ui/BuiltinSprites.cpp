#include "engine/ui/BuiltinSprites.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <utility>
#include <vector>

#include "engine/image/Image.h"

namespace engine::ui {

namespace {

int ClampSize(int sizePx) { return std::clamp(sizePx, 2, 1024); }

// Signed distance in pixels from a point to the shape's edge (negative inside).
float Distance(BuiltinSpriteKind kind, glm::vec2 p, float size) {
  const float half = size * 0.5f;
  const glm::vec2 centred = p - glm::vec2(half);
  switch (kind) {
    case BuiltinSpriteKind::Circle:
      return glm::length(centred) - half;
    case BuiltinSpriteKind::Ring: {
      const float thickness = std::max(size * kRingThickness, 1.0f);
      return std::abs(glm::length(centred) - (half - thickness * 0.5f)) - thickness * 0.5f;
    }
    case BuiltinSpriteKind::RoundedRect: {
      const float r = size * 0.25f;
      const glm::vec2 q = glm::abs(centred) - glm::vec2(half - r);
      return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
  }
  return 1.0f;
}

// Bottom-up RGBA8 rows of a size x size sprite (Image's layout).
std::vector<std::uint8_t> Draw(BuiltinSpriteKind kind, int size) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) *
                                 4);
  const auto s = static_cast<float>(size);
  std::uint8_t* p = rgba.data();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x, p += 4) {
      // One-pixel-wide ramp across the edge, sampled at the pixel centre.
      const float d = Distance(kind, {x + 0.5f, y + 0.5f}, s);
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  return rgba;
}

// Drawn when read, and again after a drop: the renderer keeps the texture, not these pixels.
std::shared_ptr<::engine::Image> Make(BuiltinSpriteKind kind, int size) {
  return std::make_shared<::engine::Image>(::engine::Image::MadeWhenRead(
      size, size,
      std::make_shared<const ::engine::Image::PixelMaker>([kind, size] { return Draw(kind, size); })));
}

}  // namespace

std::shared_ptr<::engine::Image> BuiltinSprite(BuiltinSpriteKind kind, int sizePx) {
  static std::map<std::pair<BuiltinSpriteKind, int>, std::shared_ptr<::engine::Image>> cache;
  const int size = ClampSize(sizePx);
  auto& slot = cache[{kind, size}];
  if (!slot) slot = Make(kind, size);
  return slot;
}

SliceBorder BuiltinSpriteBorder(BuiltinSpriteKind kind, int sizePx) {
  if (kind != BuiltinSpriteKind::RoundedRect) return {};
  const float b = std::ceil(static_cast<float>(ClampSize(sizePx)) * 0.25f);
  return {b, b, b, b};
}

}  // namespace engine::ui
