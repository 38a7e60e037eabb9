#include "engine/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t ToByte(float v) {
  if (!(v == v)) v = 0.0f;  // NaN
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Rgba8 ToRgba8(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

}  // namespace engine
