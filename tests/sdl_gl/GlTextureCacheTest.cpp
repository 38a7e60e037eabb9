// The UI's texture caches hold a bounded number of textures and a bounded number of bytes, so a
// long session through many window sizes and screens (each bringing text lines of its own
// sizes) keeps a flat memory. Entries without a texture (0) need no GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "backends/sdl_gl/GlTextureCache.h"

namespace {

using Cache = backends::GlTextureCache<std::string>;

TEST(GlTextureCache, OlderEntriesGiveWayToBothBoundsButNotWithinTheirFrame) {
  constexpr std::size_t kCount = 8, kBudget = 1000;
  struct Case {
    const char* what;
    std::size_t bytesEach;  // per entry
    std::size_t keptAfterward;
  };
  for (const Case& c : {Case{"small entries: the count binds", 10, kCount},
                        Case{"large entries: the bytes bind", 300, 3},
                        Case{"one entry over the whole budget", 1500, 1}}) {
    SCOPED_TRACE(c.what);
    Cache cache(kCount, kBudget);
    std::uint64_t frame = 0;
    for (int i = 0; i < 50; ++i) {
      cache.Insert("line " + std::to_string(i), ++frame, c.bytesEach);
      EXPECT_LE(cache.size(), kCount);
      EXPECT_LE(cache.bytes(), std::max(kBudget, c.bytesEach));
    }
    EXPECT_EQ(cache.size(), c.keptAfterward);
    EXPECT_EQ(cache.bytes(), c.keptAfterward * c.bytesEach);
    EXPECT_NE(cache.Find("line 49", frame), nullptr);  // the newest stay
    EXPECT_EQ(cache.Find("line 0", frame), nullptr);

    // A frame that shows more than the bounds keeps all it shows...
    ++frame;
    for (int i = 0; i < 20; ++i) cache.Insert("frame " + std::to_string(i), frame, c.bytesEach);
    EXPECT_EQ(cache.size(), 20u);
    for (int i = 0; i < 20; ++i)
      EXPECT_NE(cache.Find("frame " + std::to_string(i), frame), nullptr);
    // ...and the next one's first new entry brings the cache back within them.
    cache.Insert("next", ++frame, c.bytesEach);
    EXPECT_EQ(cache.size(), c.keptAfterward);
    EXPECT_EQ(cache.bytes(), c.keptAfterward * c.bytesEach);

    cache.Erase("next");
    EXPECT_EQ(cache.bytes(), (c.keptAfterward - 1) * c.bytesEach);
    cache.Clear();
    EXPECT_EQ(cache.bytes(), 0u);
  }
}

}  // namespace
