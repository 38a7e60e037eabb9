/*
 * Reduces pixel rectangles to a few that cover every non-empty one, by repeatedly replacing two
 * with the box around them. An overlapping pair is joined at once whatever it costs; otherwise the
 * pair whose box adds the least area goes first.
 */
#include "engine/render/Regions.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

long Area(const PixelRect& r) { return r.empty() ? 0 : static_cast<long>(r.width) * r.height; }

}  // namespace

bool Overlap(const PixelRect& a, const PixelRect& b) {
  // Strict comparisons: spans 0 to 10 and 10 to 20 only touch, so they don't overlap.
  return !a.empty() && !b.empty() && a.x < b.x + b.width && b.x < a.x + a.width &&
         a.y < b.y + b.height && b.y < a.y + a.height;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width);
  const int y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<PixelRect> CoalesceRegions(std::span<const PixelRect> parts, long passPixels,
                                       std::size_t most) {
  std::vector<PixelRect> out;
  for (const PixelRect& r : parts)
    if (!r.empty()) out.push_back(r);
  most = std::max<std::size_t>(most, 1);
  while (out.size() > 1) {
    std::size_t bestA = 0, bestB = 1;
    long bestWaste = std::numeric_limits<long>::max();
    bool overlapping = false;
    for (std::size_t a = 0; a < out.size() && !overlapping; ++a) {
      for (std::size_t b = a + 1; b < out.size(); ++b) {
        if (Overlap(out[a], out[b])) {
          bestA = a, bestB = b, overlapping = true;
          break;
        }
        // Two 10x10 parts with a 10-pixel gap between them in one row: 300 - 100 - 100 = 100
        // wasted.
        const long waste = Area(Union(out[a], out[b])) - Area(out[a]) - Area(out[b]);
        if (waste < bestWaste) bestA = a, bestB = b, bestWaste = waste;
      }
    }
    if (!overlapping && bestWaste > passPixels && out.size() <= most) break;
    // The grown box may now overlap a third part, so the search starts over. bestB is above bestA,
    // so erasing it leaves bestA's place unchanged.
    out[bestA] = Union(out[bestA], out[bestB]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bestB));
  }
  return out;
}

}  // namespace engine
