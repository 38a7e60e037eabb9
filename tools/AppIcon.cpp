/*
 * Builds the icon once as an ordered list of shapes and turns that list into either pixels or SVG
 * text. Shapes() is the single source for both outputs, and its order is the paint order, so a
 * later entry covers an earlier one. DrawAppIcon asks Inside about every shape at each sample
 * point and blends the hits, while AppIconSvg writes one element per shape. Nothing is cached or
 * shared between calls: each one rebuilds the list. A new shape kind needs a branch in both Inside
 * and the switch in AppIconSvg.
 */
#include "AppIcon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <vector>

namespace tools {

namespace {

using engine::Rgba8;
using glm::vec2;

// A convex or concave outline (even-odd rule), a rounded box or a disc, in one colour.
struct Shape {
  enum class Kind { Box, Polygon, Disc } kind = Kind::Box;
  vec2 lo{}, hi{};           // Box: corners; Disc: lo is the centre
  float radius = 0.0f;       // Box: corner radius; Disc: radius
  std::vector<vec2> points;  // Polygon
  Rgba8 colour{};
};

Shape Box(vec2 lo, vec2 hi, Rgba8 colour, float radius = 0.0f) {
  // The braces fill Shape by member order, so reordering its members means changing all three
  // makers.
  return {Shape::Kind::Box, lo, hi, radius, {}, colour};
}
Shape Poly(std::vector<vec2> points, Rgba8 colour) {
  return {Shape::Kind::Polygon, {}, {}, 0.0f, std::move(points), colour};
}
Shape Disc(vec2 centre, float radius, Rgba8 colour) {
  return {Shape::Kind::Disc, centre, {}, radius, {}, colour};
}

// A quadrilateral along the axis from `from` in direction `dir`, `length` long, whose width
// goes from `w0` at the start to `w1` at the end.
std::vector<vec2> Taper(vec2 from, vec2 dir, float length, float w0, float w1) {
  // `side` is `dir` turned by 90 degrees. `dir` must have unit length, or the length and both
  // widths scale with it.
  const vec2 side(-dir.y, dir.x);
  const vec2 to = from + dir * length;
  // The corners go round the perimeter: start, end, end, start. Code that inserts points relies on
  // this order.
  return {from + side * (w0 * 0.5f), to + side * (w1 * 0.5f), to - side * (w1 * 0.5f),
          from - side * (w0 * 0.5f)};
}

std::vector<Shape> Shapes() {
  std::vector<Shape> s;
  s.push_back(Box({6, 6}, {122, 122}, {43, 58, 103, 255}, 26));  // the tile
  // The head, front face of an 8x8 skin: hair, skin, eyes, nose and mouth.
  constexpr std::array<const char*, 8> kFace = {"HHHHHHHH", "HHHHHHHH", "HSSSSSSH", "SSSSSSSS",
                                                "SWESSEWS", "SSSNNSSS", "SSMMMMSS", "SSSSSSSS"};
  const auto colourOf = [](char c) -> Rgba8 {
    switch (c) {
      case 'H':
        return {107, 68, 35, 255};
      case 'W':
        return {255, 255, 255, 255};
      case 'E':
        return {61, 90, 254, 255};
      case 'N':
        return {200, 138, 94, 255};
      case 'M':
        return {138, 75, 47, 255};
      default:
        return {224, 168, 120, 255};
    }
  };
  constexpr float kCell = 9.0f;
  const vec2 origin(22, 18);
  // A dark plate 3 units larger than the 72-unit face on each side. It has to come before the
  // cells, which leave only its rim showing.
  s.push_back(Box(origin - vec2(3), origin + vec2(8 * kCell + 3), {24, 32, 60, 255}, 3));
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      // Row 4, column 1 is a 'W', so its cell runs from (31, 54) to (40, 63).
      const vec2 lo = origin + vec2(col, row) * kCell;
      s.push_back(
          Box(lo, lo + vec2(kCell),
              colourOf(kFace[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)])));
    }
  // The brush, from its handle's end at the top right down to the bristles' point.
  const vec2 dir = glm::normalize(vec2(-1.0f, 1.0f));
  const vec2 handleEnd(114, 62);
  const vec2 ferrule = handleEnd + dir * 34.0f;
  const vec2 bristles = ferrule + dir * 10.0f;
  const vec2 side(-dir.y, dir.x);
  // The dark outline goes first, under the handle and ferrule. It runs from 3 units behind the
  // handle's end to 45 along the axis, 1 past the ferrule's end at 44, and is wider than both.
  s.push_back(Poly(Taper(handleEnd - dir * 3.0f, dir, 48.0f, 18.0f, 19.0f), {24, 32, 60, 255}));
  // Its radius is half the handle's width of 12, which rounds off the square end.
  s.push_back(Disc(handleEnd, 6.0f, {217, 164, 65, 255}));
  s.push_back(Poly(Taper(handleEnd, dir, 34.0f, 12.0f, 12.0f), {217, 164, 65, 255}));
  s.push_back(Poly(Taper(ferrule, dir, 10.0f, 14.0f, 14.0f), {176, 184, 196, 255}));
  std::vector<vec2> tip = Taper(bristles, dir, 14.0f, 14.0f, 4.0f);
  // Index 2 lies between the two far corners, so the outline gains a point 20 units along, 6 past
  // the taper's end, without crossing itself.
  tip.insert(tip.begin() + 2, bristles + dir * 20.0f + side * 1.0f);
  s.push_back(Poly(tip, {76, 175, 80, 255}));
  s.push_back(Disc(bristles + dir * 22.0f + vec2(-4.0f, 8.0f), 4.5f, {76, 175, 80, 255}));
  return s;
}

bool Inside(const Shape& shape, vec2 p) {
  switch (shape.kind) {
    case Shape::Kind::Disc:
      return glm::length(p - shape.lo) <= shape.radius;
    case Shape::Kind::Polygon: {
      bool in = false;
      const std::vector<vec2>& pts = shape.points;
      // `j` trails `i` by one and starts at the last point, which closes the outline. Each edge
      // crossed to the right of p flips the result. A horizontal edge fails the first test, so the
      // division never sees a zero height.
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const vec2 a = pts[i], b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
          in = !in;
      }
      return in;
    }
    case Shape::Kind::Box:
    default: {
      const vec2 c = (shape.lo + shape.hi) * 0.5f;
      // `q` is measured from the box shrunk by its corner radius; p is inside if it lies within
      // that radius of the inner box. For the tile, (8, 64) gives q = (24, -32) and distance 24,
      // inside 26; (8, 8) gives (24, 24) and about 33.9, outside.
      const vec2 q = glm::abs(p - c) - ((shape.hi - shape.lo) * 0.5f - vec2(shape.radius));
      return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) <=
             shape.radius;
    }
  }
}

// Alpha is dropped, which loses nothing while every shape is opaque. The buffer holds exactly '#',
// six digits and the terminator.
std::string Hex(Rgba8 c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  // The decimal point stops the loop above, so zeros of the whole part survive: 120 goes from
  // "120.00" to "120." to "120", and 4.5 becomes "4.5".
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

engine::Image DrawAppIcon(int sizePx, int samples) {
  const std::vector<Shape> shapes = Shapes();
  engine::Image img(sizePx, sizePx);
  // Both arguments must be positive, as each ends up in a divisor. At 16 pixels, one pixel spans 8
  // units.
  const float unitsPerPx = kAppIconUnits / static_cast<float>(sizePx);
  const float weight = 1.0f / static_cast<float>(samples * samples);
  for (int y = 0; y < sizePx; ++y)
    for (int x = 0; x < sizePx; ++x) {
      // Premultiplied sums over the samples, each sample composited shape over shape.
      glm::vec4 sum(0.0f);
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          // Samples sit at the centres of their sub-cells: at 16 pixels and 8 samples, the first
          // lies at 0.5 units.
          const vec2 p = vec2(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / samples,
                              static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / samples) *
                         unitsPerPx;
          glm::vec4 px(0.0f);  // premultiplied
          for (const Shape& shape : shapes)
            if (Inside(shape, p)) {
              const float a = shape.colour.a / 255.0f;
              const glm::vec4 src(shape.colour.r / 255.0f * a, shape.colour.g / 255.0f * a,
                                  shape.colour.b / 255.0f * a, a);
              // Source-over blending: an opaque shape replaces whatever was below it.
              px = src + px * (1.0f - a);
            }
          sum += px * weight;
        }
      Rgba8 out{0, 0, 0, 0};
      // Dividing by the coverage restores straight colour, so edges don't darken. A pixel half
      // covered by the tile sums red to half of 43 and alpha to 0.5, and is stored as red 43,
      // alpha 128. With no coverage the division would be 0/0, so the pixel stays transparent.
      if (sum.w > 0.0f) {
        const auto channel = [&](float premultiplied) {
          return static_cast<std::uint8_t>(
              std::lround(std::clamp(premultiplied / sum.w, 0.0f, 1.0f) * 255.0f));
        };
        out = {channel(sum.x), channel(sum.y), channel(sum.z),
               static_cast<std::uint8_t>(std::lround(std::clamp(sum.w, 0.0f, 1.0f) * 255.0f))};
      }
      img.SetPixel8(x, sizePx - 1 - y, out);  // image rows run bottom-up
    }
  return img;
}

std::string AppIconSvg() {
  const std::string units = Number(kAppIconUnits);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + units + "\" height=\"" +
                    units + "\" viewBox=\"0 0 " + units + " " + units + "\">\n";
  // SVG paints elements in document order, so walking the list forwards gives the same overlaps as
  // the pixel version.
  for (const Shape& shape : Shapes()) {
    const std::string fill = " fill=\"" + Hex(shape.colour) + "\"";
    switch (shape.kind) {
      case Shape::Kind::Disc:
        svg += "  <circle cx=\"" + Number(shape.lo.x) + "\" cy=\"" + Number(shape.lo.y) +
               "\" r=\"" + Number(shape.radius) + "\"" + fill + "/>\n";
        break;
      // SVG fills by the nonzero rule unless told otherwise, while Inside uses even-odd. The two
      // agree as long as an outline doesn't cross itself.
      case Shape::Kind::Polygon: {
        std::string pts;
        for (const vec2 p : shape.points)
          pts += (pts.empty() ? "" : " ") + Number(p.x) + "," + Number(p.y);
        svg += "  <polygon points=\"" + pts + "\"" + fill + "/>\n";
        break;
      }
      case Shape::Kind::Box:
        svg += "  <rect x=\"" + Number(shape.lo.x) + "\" y=\"" + Number(shape.lo.y) +
               "\" width=\"" + Number(shape.hi.x - shape.lo.x) + "\" height=\"" +
               Number(shape.hi.y - shape.lo.y) + "\"" +
               (shape.radius > 0.0f ? " rx=\"" + Number(shape.radius) + "\"" : std::string()) +
               fill + "/>\n";
        break;
    }
  }
  return svg + "</svg>\n";
}

}  // namespace tools
