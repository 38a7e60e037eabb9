#include "IconArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <utility>

namespace tools {

namespace {

using glm::vec2;
// A region of icon space: true where a point is inside.
using Region = std::function<bool(vec2)>;

constexpr float kPi = 3.14159265358979f;
constexpr float kStroke = 8.0f;  // the one line weight of every icon

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Distance from p to the segment a-b.
float SegmentDistance(vec2 p, vec2 a, vec2 b) {
  const vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + t * ab));
}

Region Disc(vec2 c, float r) {
  return [=](vec2 p) { return glm::length(p - c) <= r; };
}

Region Box(vec2 lo, vec2 hi) {
  return [=](vec2 p) { return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y; };
}

Region RoundBox(vec2 lo, vec2 hi, float r) {
  return [=](vec2 p) {
    const vec2 c = (lo + hi) * 0.5f;
    const vec2 q = glm::abs(p - c) - ((hi - lo) * 0.5f - vec2(r));
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) <= r;
  };
}

// Inside by the even-odd rule.
Region Polygon(std::vector<vec2> pts) {
  return [pts = std::move(pts)](vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const vec2 a = pts[i], b = pts[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        in = !in;
    }
    return in;
  };
}

// A polyline of the given width with round caps and joins.
Region Stroke(std::vector<vec2> pts, float width = kStroke) {
  return [pts = std::move(pts), half = width * 0.5f](vec2 p) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
      if (SegmentDistance(p, pts[i], pts[i + 1]) <= half) return true;
    return pts.size() == 1 && glm::length(p - pts[0]) <= half;
  };
}

// A point on the circle (c, r) at `degrees`, clockwise from +x on screen (y down).
vec2 OnCircle(vec2 c, float r, float degrees) {
  return c + r * vec2(std::cos(Radians(degrees)), std::sin(Radians(degrees)));
}

// An arc of the circle (c, r) from a0 to a1 degrees (clockwise, a0 < a1), round caps.
Region Arc(vec2 c, float r, float a0, float a1, float width = kStroke) {
  const vec2 e0 = OnCircle(c, r, a0), e1 = OnCircle(c, r, a1);
  return [=](vec2 p) {
    const float half = width * 0.5f;
    const vec2 d = p - c;
    float a = std::atan2(d.y, d.x) * 180.0f / kPi;
    while (a < a0) a += 360.0f;
    if (a <= a1 && std::abs(glm::length(d) - r) <= half) return true;
    return glm::length(p - e0) <= half || glm::length(p - e1) <= half;
  };
}

// A triangular arrowhead from the middle of its base to its tip, `halfWidth` each side.
Region Arrowhead(vec2 tip, vec2 baseCentre, float halfWidth) {
  const vec2 u = glm::normalize(tip - baseCentre), n(-u.y, u.x);
  return Polygon({tip, baseCentre + n * halfWidth, baseCentre - n * halfWidth});
}

// `region` turned by `degrees` (clockwise on screen) about `centre`.
Region Rotated(Region region, vec2 centre, float degrees) {
  const float c = std::cos(Radians(-degrees)), s = std::sin(Radians(-degrees));
  return [=](vec2 p) {
    const vec2 d = p - centre;
    return region(centre + vec2(c * d.x - s * d.y, s * d.x + c * d.y));
  };
}

// An icon as paint operations in order: each adds its region or cuts it away.
struct Icon {
  std::vector<std::pair<bool, Region>> ops;
  bool mirrored = false;  // drawn flipped left to right
  Icon& Add(Region r) {
    ops.emplace_back(true, std::move(r));
    return *this;
  }
  Icon& Cut(Region r) {
    ops.emplace_back(false, std::move(r));
    return *this;
  }
  bool Inside(vec2 p) const {
    if (mirrored) p.x = kIconUnits - p.x;
    bool in = false;
    for (const auto& [add, region] : ops)
      if (add != in && region(p)) in = add;
    return in;
  }
};

engine::Image Render(const Icon& icon, int size, int samples) {
  engine::Image img(size, size);
  const float unitsPerPixel = kIconUnits / static_cast<float>(size);
  const int total = samples * samples;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          const vec2 p((x + (sx + 0.5f) / samples) * unitsPerPixel,
                       (y + (sy + 0.5f) / samples) * unitsPerPixel);
          hits += icon.Inside(p);
        }
      const auto a = static_cast<std::uint8_t>(std::lround(255.0f * hits / total));
      img.SetPixel8(x, size - 1 - y, {255, 255, 255, a});  // image rows run bottom-up
    }
  return img;
}

// ---- The icons ----

Icon RotateIcon() {
  // Two arcs chasing each other clockwise round the middle.
  const vec2 c(48, 48);
  const float r = 28;
  Icon icon;
  for (float start : {200.0f, 20.0f}) {
    const float end = start + 118.0f;
    icon.Add(Arc(c, r, start, end));
    icon.Add(Arrowhead(OnCircle(c, r, end + 22.0f), OnCircle(c, r, end - 6.0f), 11.0f));
  }
  return icon;
}

Icon PencilIcon() {
  // Drawn upright along -y, then tilted 45 degrees to the right.
  const vec2 c(48, 48);
  Icon icon;
  icon.Add(Rotated(Polygon({{48, 90}, {37, 66}, {59, 66}}), c, 45));  // the point
  icon.Add(Rotated(Box({37, 26}, {59, 61}), c, 45));                  // the body
  icon.Add(Rotated(RoundBox({37, 6}, {59, 21}, 4), c, 45));           // the cap
  icon.Cut(Rotated(Polygon({{48, 90}, {44, 81}, {52, 81}}), c, 45));  // lead, as a notch
  return icon;
}

Icon BucketIcon() {
  // A bucket tipped over to the right, its paint dripping from the lip.
  const vec2 c(40, 50);
  const float tilt = 50.0f;
  Icon icon;
  icon.Add(Rotated(Polygon({{16, 34}, {68, 34}, {61, 84}, {23, 84}}), c, tilt));  // the body
  icon.Cut(Rotated(Box({12, 39}, {72, 44}), c, tilt));                            // the lip
  icon.Add(Rotated(Arc({42, 34}, 19, 180, 360, 6), c, tilt));                     // the handle
  icon.Add(Disc({80, 76}, 9)).Add(Polygon({{72, 72}, {88, 72}, {80, 54}}));       // the drop
  return icon;
}

Icon DropperIcon() {
  // A bulb at the top right, a collar, and a glass tube to a point at the bottom left.
  const vec2 c(48, 48);
  Icon icon;
  icon.Add(Rotated(RoundBox({38, 4}, {58, 30}, 10), c, 45));  // the bulb
  icon.Add(Rotated(RoundBox({30, 30}, {66, 38}, 3), c, 45));  // the collar
  icon.Add(Rotated(Polygon({{41, 38}, {55, 38}, {55, 76}, {48, 90}, {41, 76}}), c, 45));
  icon.Cut(Rotated(Box({45, 42}, {51, 70}), c, 45));  // the glass shows through
  return icon;
}

Icon EraserIcon() {
  // A block tilted 45 degrees: the rubber end solid, the sleeve in outline, on a surface.
  const vec2 c(50, 44);
  Icon icon;
  icon.Add(Rotated(RoundBox({36, 10}, {64, 78}, 6), c, 45));
  icon.Cut(Rotated(RoundBox({43, 17}, {57, 45}, 2), c, 45));  // the sleeve's inside
  icon.Cut(Rotated(Box({30, 50}, {70, 55}), c, 45));          // where the rubber starts
  icon.Add(Stroke({{14, 86}, {82, 86}}, 6));
  return icon;
}

Icon PaletteIcon() {
  // A painter's palette with a thumb hole and four paint wells.
  Icon icon;
  icon.Add(Disc({48, 48}, 38));
  icon.Cut(Disc({80, 80}, 16));  // the notch
  icon.Cut(Disc({57, 61}, 7));   // the thumb hole
  for (vec2 well : {vec2(28, 50), vec2(32, 30), vec2(50, 21), vec2(68, 32)})
    icon.Cut(Disc(well, 7));
  return icon;
}

Icon PersonIcon() {
  Icon icon;
  icon.Add(Disc({48, 28}, 16));
  icon.Add(RoundBox({18, 52}, {78, 120}, 26));
  icon.Cut(Box({0, 86}, {96, 96}));
  return icon;
}

Icon ShirtIcon() {
  Icon icon;
  icon.Add(Polygon({{34, 14},
                    {8, 30},
                    {18, 50},
                    {28, 45},
                    {28, 84},
                    {68, 84},
                    {68, 45},
                    {78, 50},
                    {88, 30},
                    {62, 14}}));
  icon.Cut(Disc({48, 12}, 12));  // the neck
  return icon;
}

Icon MirrorIcon() {
  // Mirror painting: a filled triangle, its outlined image across a dashed middle line.
  Icon icon;
  icon.Add(Polygon({{41, 16}, {41, 80}, {9, 80}}));
  icon.Add(Stroke({{58.5f, 27}, {58.5f, 76.5f}, {81, 76.5f}, {58.5f, 27}}, 7));
  for (float y : {10.0f, 30.0f, 50.0f, 70.0f}) icon.Add(Stroke({{48, y}, {48, y + 10}}, 5));
  return icon;
}

Icon TextureViewIcon() {
  // A flat sheet of pixels: a square frame split into four.
  Icon icon;
  icon.Add(Polygon({{14, 14}, {82, 14}, {82, 82}, {14, 82}}));
  icon.Cut(Polygon({{22, 22}, {74, 22}, {74, 74}, {22, 74}}));
  icon.Add(Stroke({{48, 18}, {48, 78}}, 7)).Add(Stroke({{18, 48}, {78, 48}}, 7));
  icon.Add(Polygon({{22, 22}, {48, 22}, {48, 48}, {22, 48}}));  // one square filled in
  return icon;
}

Icon Magnifier(bool plus) {
  Icon icon;
  const vec2 c(40, 40);
  icon.Add(Disc(c, 29)).Cut(Disc(c, 21));
  icon.Add(Stroke({{62, 62}, {84, 84}}, 12));
  icon.Add(Stroke({{28, 40}, {52, 40}}, 7));
  if (plus) icon.Add(Stroke({{40, 28}, {40, 52}}, 7));
  return icon;
}

Icon UndoIcon() {
  // A hook: along the top to the left, round the right and back along the bottom.
  Icon icon;
  icon.Add(Stroke({{34, 34}, {56, 34}}));
  icon.Add(Arc({56, 55}, 21, -90, 90));
  icon.Add(Stroke({{56, 76}, {38, 76}}));
  icon.Add(Arrowhead({12, 34}, {36, 34}, 15));
  return icon;
}

Icon NewSkinIcon() {
  // A fresh sheet with its top-right corner folded down, a plus cut through it.
  Icon icon;
  icon.Add(Polygon({{18, 6}, {56, 6}, {80, 30}, {80, 90}, {18, 90}}));
  icon.Cut(Polygon({{50, 0}, {50, 37}, {87, 37}}));  // room for the fold
  icon.Add(Polygon({{56, 6}, {56, 30}, {80, 30}}));  // the fold
  icon.Cut(Stroke({{49, 46}, {49, 78}}));
  icon.Cut(Stroke({{33, 62}, {65, 62}}));
  return icon;
}

Icon SaveIcon() {
  // A floppy disk with one corner cut off: the shutter at the top with its window, the label
  // at the bottom.
  Icon icon;
  icon.Add(RoundBox({10, 10}, {86, 86}, 8));
  icon.Cut(Polygon({{60, 0}, {110, 0}, {110, 50}}));  // the corner
  icon.Cut(RoundBox({26, 18}, {62, 38}, 3));          // the shutter
  icon.Add(Box({48, 22}, {56, 34}));                  // its window
  icon.Cut(RoundBox({22, 50}, {74, 78}, 4));          // the label
  return icon;
}

Icon MenuIcon() {
  // Three bars, the usual sign of a menu.
  Icon icon;
  for (float y : {26.0f, 48.0f, 70.0f}) icon.Add(Stroke({{18, y}, {78, y}}, 10));
  return icon;
}

Icon AppsIcon() {
  // Four app tiles in a square, the top-right one a disc: other apps.
  Icon icon;
  icon.Add(RoundBox({12, 12}, {42, 42}, 7));
  icon.Add(Disc({69, 27}, 15));
  icon.Add(RoundBox({12, 54}, {42, 84}, 7));
  icon.Add(RoundBox({54, 54}, {84, 84}, 7));
  return icon;
}

Icon GamesIcon() {
  // A game pad: a rounded body with two grips, a cross on the left and two buttons on the
  // right cut through it.
  Icon icon;
  icon.Add(RoundBox({8, 30}, {88, 66}, 18));
  icon.Add(Disc({24, 64}, 15)).Add(Disc({72, 64}, 15));
  icon.Cut(Box({20, 44}, {38, 52})).Cut(Box({25, 39}, {33, 57}));
  icon.Cut(Disc({64, 43}, 5)).Cut(Disc({74, 53}, 5));
  return icon;
}

Icon AdvertIcon() {
  // A screen with a play sign cut into it: an advert to watch.
  Icon icon;
  icon.Add(RoundBox({8, 18}, {88, 78}, 10));
  icon.Cut(Polygon({{40, 32}, {40, 64}, {66, 48}}));
  return icon;
}

Icon CheckIcon() {
  // A bold tick: what is shown.
  Icon icon;
  icon.Add(Stroke({{18, 50}, {38, 70}, {78, 28}}, 16.0f));
  return icon;
}

Icon ShadeIcon() {
  // A disc lit from the left: a ring with its right half filled, the shade tool.
  Icon icon;
  icon.Add(Disc({48, 48}, 38)).Cut(Disc({48, 48}, 30));
  icon.Add([](vec2 p) { return p.x >= 48 && glm::length(p - vec2(48, 48)) <= 38; });
  return icon;
}

Icon LightenIcon() {
  // A sun: a disc with eight short rays.
  Icon icon;
  icon.Add(Disc({48, 48}, 17));
  for (int k = 0; k < 8; ++k) {
    const float a = 45.0f * static_cast<float>(k);
    icon.Add(Stroke({OnCircle({48, 48}, 27, a), OnCircle({48, 48}, 39, a)}));
  }
  return icon;
}

Icon DarkenIcon() {
  // A crescent moon.
  Icon icon;
  icon.Add(Disc({44, 50}, 36)).Cut(Disc({64, 38}, 30));
  return icon;
}

Icon NoiseIcon() {
  // Scattered squares of two sizes: a speckled patch.
  Icon icon;
  const vec2 big[] = {{14, 14}, {50, 20}, {30, 44}, {66, 50}, {18, 70}, {54, 72}};
  for (vec2 p : big) icon.Add(Box(p, p + vec2(16, 16)));
  const vec2 small[] = {{38, 12}, {74, 18}, {12, 44}, {56, 38}, {42, 66}, {78, 76}};
  for (vec2 p : small) icon.Add(Box(p, p + vec2(8, 8)));
  return icon;
}

Icon BucketFaceIcon() {
  // A whole square filled: the whole face.
  Icon icon;
  icon.Add(RoundBox({14, 14}, {82, 82}, 6));
  return icon;
}

Icon BucketRegionIcon() {
  // A square in outline with one L-shaped patch of it filled: a region of one colour.
  Icon icon;
  icon.Add(RoundBox({10, 10}, {86, 86}, 6)).Cut(RoundBox({18, 18}, {78, 78}, 2));
  icon.Add(Polygon({{26, 26}, {50, 26}, {50, 50}, {70, 50}, {70, 70}, {26, 70}}));
  return icon;
}

Icon BucketReplaceIcon() {
  // An outlined square, an arrow, a filled square: one colour becomes another everywhere.
  Icon icon;
  icon.Add(RoundBox({6, 12}, {38, 44}, 4)).Cut(RoundBox({13, 19}, {31, 37}, 1));
  icon.Add(RoundBox({58, 52}, {90, 84}, 4));
  icon.Add(Stroke({{26, 54}, {26, 68}, {42, 68}}));
  icon.Add(Arrowhead({54, 68}, {42, 68}, 9));
  return icon;
}

Icon CrossIcon() {
  // A bold cross: what is hidden.
  Icon icon;
  icon.Add(Stroke({{24, 24}, {72, 72}}, 16.0f)).Add(Stroke({{72, 24}, {24, 72}}, 16.0f));
  return icon;
}

}  // namespace

std::vector<NamedIcon> DrawIcons(int sizePx, int samples) {
  Icon redo = UndoIcon();
  redo.mirrored = true;
  const std::vector<std::pair<const char*, Icon>> icons = {
      {"rotate", RotateIcon()},       {"pencil", PencilIcon()}, {"bucket", BucketIcon()},
      {"dropper", DropperIcon()},     {"eraser", EraserIcon()}, {"palette", PaletteIcon()},
      {"person", PersonIcon()},       {"shirt", ShirtIcon()},   {"zoom-in", Magnifier(true)},
      {"zoom-out", Magnifier(false)}, {"undo", UndoIcon()},     {"redo", redo},
      {"new-skin", NewSkinIcon()},    {"save", SaveIcon()},     {"menu", MenuIcon()},
      {"apps", AppsIcon()},           {"games", GamesIcon()},   {"advert", AdvertIcon()},
      {"check", CheckIcon()},         {"cross", CrossIcon()},   {"mirror", MirrorIcon()},
      {"texture-view", TextureViewIcon()},
  };
  // The shade tool, and the modes of the bucket's and the shade tool's options strips.
  const std::vector<std::pair<const char*, Icon>> modes = {
      {"shade", ShadeIcon()},
      {"shade-lighten", LightenIcon()},
      {"shade-darken", DarkenIcon()},
      {"shade-noise", NoiseIcon()},
      {"bucket-face", BucketFaceIcon()},
      {"bucket-region", BucketRegionIcon()},
      {"bucket-replace", BucketReplaceIcon()},
  };
  std::vector<NamedIcon> out;
  for (const auto& [name, icon] : icons) out.push_back({name, Render(icon, sizePx, samples)});
  for (const auto& [name, icon] : modes) out.push_back({name, Render(icon, sizePx, samples)});
  return out;
}

}  // namespace tools
