#pragma once
// Colour as four floats in 0..1, the unit every layer speaks. Transparent black is {0,0,0,0}.
#include <cstdint>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  friend bool operator==(const Color&, const Color&) = default;
};

// Squared length of the difference of two colours over all four channels.
inline float SquaredDistance(const Color& x, const Color& y) {
  const float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
  return dr * dr + dg * dg + db * db + da * da;
}

// The one tolerance of "the same colour" (the undo's whether-anything-changed, the fills by
// colour): the single-precision value just under 1e-10, squared over all four channels.
inline constexpr float kSameColorTolerance = 9.99999944e-11f;
inline bool SameColor(const Color& x, const Color& y) {
  return SquaredDistance(x, y) < kSameColorTolerance;
}

// One 8-bit RGBA pixel, as stored in images and vertex buffers.
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Float to 8-bit: clamped to 0..1 (NaN gives 0), scaled by 255, rounded to nearest (halves
// up). Inline: skins are rebuilt pixel by pixel before every write-out.
inline std::uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
inline Rgba8 ToRgba8(const Color& c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
// 8-bit to float: each byte / 255 (from a table: skins are read pixel by pixel).
extern const float kByteToUnit[256];
inline Color FromRgba8(const Rgba8& p) {
  return {kByteToUnit[p.r], kByteToUnit[p.g], kByteToUnit[p.b], kByteToUnit[p.a]};
}

}  // namespace engine
