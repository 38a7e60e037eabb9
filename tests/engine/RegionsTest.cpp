// The parts of a frame to redraw become a few passes: far-apart parts stay apart, near or
// overlapping ones are joined, and there are never more than the most asked for.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Regions.h"

namespace engine {
namespace {

bool Covers(const std::vector<PixelRect>& out, const PixelRect& part) {
  for (const PixelRect& r : out)
    if (part.x >= r.x && part.y >= r.y && part.x + part.width <= r.x + r.width &&
        part.y + part.height <= r.y + r.height)
      return true;
  return false;
}

TEST(RegionsTest, FarApartPartsStayApartAndTheRestIsJoined) {
  const PixelRect model{100, 100, 200, 400}, ring{700, 150, 12, 12}, ringBefore{712, 150, 12, 12};
  struct Case {
    const char* what;
    std::vector<PixelRect> parts;
    std::size_t passes;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, 0},
      {"empty parts add nothing", {{5, 5, 0, 10}, {}}, 0},
      {"one part", {model}, 1},
      {"the model and a ring far from it", {model, ring}, 2},
      {"a ring moved by a cell: neighbours, one pass", {model, ring, ringBefore}, 2},
      {"overlapping parts are one pass", {model, {150, 150, 400, 10}}, 1},
      {"five far-apart parts: at most four passes",
       {{0, 0, 40, 40},
        {500, 0, 40, 40},
        {1000, 0, 40, 40},
        {0, 500, 40, 40},
        {1000, 1000, 40, 40}},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PixelRect> out = CoalesceRegions(c.parts);
    EXPECT_EQ(out.size(), c.passes);
    for (const PixelRect& part : c.parts) {
      if (!part.empty()) {
        EXPECT_TRUE(Covers(out, part));
      }
    }
    for (std::size_t a = 0; a < out.size(); ++a)
      for (std::size_t b = a + 1; b < out.size(); ++b)
        EXPECT_FALSE(out[a].x < out[b].x + out[b].width && out[b].x < out[a].x + out[a].width &&
                     out[a].y < out[b].y + out[b].height && out[b].y < out[a].y + out[a].height)
            << "no pixel is drawn twice";
  }
  // Parts that waste little beside each other are one pass, whatever the pass's own cost.
  EXPECT_EQ(CoalesceRegions(std::vector<PixelRect>{{0, 0, 100, 100}, {100, 0, 100, 100}}, 0).size(),
            1u);
  EXPECT_EQ(CoalesceRegions(std::vector<PixelRect>{{0, 0, 4, 4}, {900, 900, 4, 4}}, 0, 1).size(),
            1u);
}

}  // namespace
}  // namespace engine
