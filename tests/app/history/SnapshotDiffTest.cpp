// The compact form of the history's snapshots: a diff must give back its snapshot bit for bit
// (colours within any tolerance of each other, the sign of zero, denormals), turn round
// without losing anything, and cost what differs, a uniform fill far less than a colour per
// cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "app/history/SnapshotDiff.h"

using app::SnapshotDiff;
using engine::Color;
using Grid = SnapshotDiff::Grid;

namespace {

bool SameBits(const Grid& a, const Grid& b) { return std::memcmp(&a, &b, sizeof(Grid)) == 0; }

std::size_t BitwiseDifferences(const Grid& a, const Grid& b) {
  std::size_t n = 0;
  for (std::size_t p = 0; p < a.size(); ++p) n += std::memcmp(&a[p], &b[p], sizeof(Color)) != 0;
  return n;
}

// A skin-like grid: every position its own opaque colour.
Grid Textured(std::uint32_t seed) {
  std::mt19937 rng(seed);
  Grid g;
  for (Color& c : g)
    c = {static_cast<float>(rng() % 256) / 255.0f, static_cast<float>(rng() % 256) / 255.0f,
         static_cast<float>(rng() % 256) / 255.0f, 1.0f};
  return g;
}

constexpr Color kRed{0.9f, 0.1f, 0.2f, 1.0f};
constexpr Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};

// Every way a diff is built, applied, turned round and turned round again must land on the
// two grids bit for bit.
void ExpectRoundTrip(const Grid& snapshot, const Grid& neighbour) {
  const SnapshotDiff diff = SnapshotDiff::Between(snapshot, neighbour);
  EXPECT_EQ(diff.Positions(), BitwiseDifferences(snapshot, neighbour));
  EXPECT_EQ(diff.empty(), diff.Positions() == 0);

  Grid applied = neighbour;
  diff.ApplyTo(applied);
  EXPECT_TRUE(SameBits(applied, snapshot));

  Grid g = neighbour;
  const SnapshotDiff back = diff.SwapInto(g);
  EXPECT_TRUE(SameBits(g, snapshot));
  EXPECT_EQ(back.Positions(), diff.Positions());
  const SnapshotDiff again = back.SwapInto(g);
  EXPECT_TRUE(SameBits(g, neighbour));
  Grid twice = neighbour;
  again.ApplyTo(twice);
  EXPECT_TRUE(SameBits(twice, snapshot));
}

struct Case {
  std::string name;
  std::function<void(Grid& snapshot, const Grid& neighbour)> change;
};

}  // namespace

TEST(SnapshotDiff, EveryPatternOfChangesGoesBackAndForthBitForBit) {
  const Case cases[] = {
      {"nothing", [](Grid&, const Grid&) {}},
      {"the first and the last position",
       [](Grid& s, const Grid&) {
         s.front() = kRed;
         s.back() = kBlue;
       }},
      {"one whole face in one colour",
       [](Grid& s, const Grid&) {
         for (int x = 20; x < 28; ++x)
           for (int y = 20; y < 32; ++y) s[static_cast<std::size_t>(x + 64 * y)] = kRed;
       }},
      {"everything in one colour", [](Grid& s, const Grid&) { s.fill(kBlue); }},
      {"everything different", [](Grid& s, const Grid&) { s = Textured(99); }},
      {"every other position",
       [](Grid& s, const Grid&) {
         for (std::size_t p = 0; p < s.size(); p += 2) s[p] = kRed;
       }},
      // Runs that start, end and change kind in every way: a repeat after distinct colours,
      // distinct colours after a repeat, two uniform runs side by side, a lone repeat.
      {"mixed runs",
       [](Grid& s, const Grid&) {
         const Color seq[] = {kRed,
                              kBlue,
                              kBlue,
                              kRed,
                              kRed,
                              kRed,
                              kBlue,
                              kRed,
                              kBlue,
                              kBlue,
                              {0.3f, 0.3f, 0.3f, 1.0f},
                              kRed,
                              kRed};
         std::size_t p = 100;
         for (const Color& c : seq) s[p++] = c;
         s[p + 1] = kRed;  // a gap, then the same colour again: not the same run
       }},
      // Within the history's tolerance of the neighbour but not the same floats.
      {"bitwise only",
       [](Grid& s, const Grid& n) {
         for (std::size_t p = 0; p < 64; ++p) s[p].g = std::nextafter(n[p].g, 2.0f);  // one step up
         s[200] = {-0.0f, n[200].g, n[200].b, n[200].a};   // the sign of zero
         s[201] = {1e-40f, n[201].g, n[201].b, n[201].a};  // a denormal
         s[202] = {n[202].r, n[202].g, n[202].b, std::nextafter(1.0f, 0.0f)};
       }},
  };
  for (const Grid& neighbour : {Textured(1), Grid{}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Grid snapshot = neighbour;
      c.change(snapshot, neighbour);
      ExpectRoundTrip(snapshot, neighbour);
    }
  }
}

TEST(SnapshotDiff, AChainOfRandomStepsRebuildsEverySnapshot) {
  // 60 snapshots, each a few random changes from the one before (single cells, short runs in
  // one colour, runs of distinct colours, back to an earlier colour), kept as the history
  // keeps them: the newest whole, each older one as its diff from the next.
  std::mt19937 rng(7);
  std::vector<Grid> truth{Textured(3)};
  for (int k = 0; k < 60; ++k) {
    Grid g = truth.back();
    for (int change = 0, n = 1 + static_cast<int>(rng() % 4); change < n; ++change) {
      const std::size_t at = rng() % g.size(), len = 1 + rng() % 12;
      const Color c{static_cast<float>(rng() % 1000) / 999.0f, 0.5f, 0.25f, 1.0f};
      for (std::size_t p = at; p < std::min(g.size(), at + len); ++p) {
        switch (rng() % 3) {
          case 0:
            g[p] = c;
            break;
          case 1:
            g[p] = truth.front()[p];
            break;
          default:
            g[p].b = std::nextafter(g[p].b, 1.0f);
            break;
        }
      }
    }
    truth.push_back(g);
  }
  std::vector<SnapshotDiff> diffs;
  for (std::size_t k = 0; k + 1 < truth.size(); ++k)
    diffs.push_back(SnapshotDiff::Between(truth[k], truth[k + 1]));

  // Walk down to the oldest, turning each diff round as Undo does, then back up as Redo does.
  Grid current = truth.back();
  std::vector<SnapshotDiff> undone;
  for (std::size_t k = diffs.size(); k-- > 0;) {
    undone.push_back(diffs[k].SwapInto(current));
    ASSERT_TRUE(SameBits(current, truth[k])) << "undo to " << k;
  }
  for (std::size_t k = 1; k < truth.size(); ++k) {
    diffs[k - 1] = undone.back().SwapInto(current);
    undone.pop_back();
    ASSERT_TRUE(SameBits(current, truth[k])) << "redo to " << k;
  }
  for (std::size_t k = diffs.size(); k-- > 0;) {
    diffs[k].ApplyTo(current);
    ASSERT_TRUE(SameBits(current, truth[k])) << "again to " << k;
  }
}

TEST(SnapshotDiff, ItCostsWhatDiffers) {
  const Grid skin = Textured(5);
  EXPECT_EQ(SnapshotDiff::Between(skin, skin).Bytes(), 0u);

  Grid oneCell = skin;
  oneCell[1000] = kRed;
  EXPECT_LE(SnapshotDiff::Between(oneCell, skin).Bytes(), 4 + sizeof(Color));

  // A bucket fill of an 8 x 12 face: twelve rows of eight, one colour each.
  Grid filled = skin;
  for (int x = 20; x < 28; ++x)
    for (int y = 20; y < 32; ++y) filled[static_cast<std::size_t>(x + 64 * y)] = kRed;
  const SnapshotDiff fill = SnapshotDiff::Between(filled, skin);
  EXPECT_EQ(fill.Positions(), 96u);
  EXPECT_LE(fill.Bytes(), 12 * (4 + sizeof(Color)));
  // The way back holds the skin's own colours: a colour per cell, and little more.
  Grid g = skin;
  const SnapshotDiff back = fill.SwapInto(g);
  EXPECT_LE(back.Bytes(), 96 * sizeof(Color) + 12 * 4);
}
