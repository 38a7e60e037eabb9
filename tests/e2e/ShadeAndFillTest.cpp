// The shade tool and the bucket's fills by colour in the real app under Xvfb, by UI-map names
// and real X input: a tap with `buttonShade` in its `shadeDarken` mode darkens one cell of the
// body's front, a `bucketRegion` tap fills the hit cell's region of one colour on its face and
// nothing else, and a `bucketReplace` tap turns every cell of the hit colour on the shown faces
// to the painting colour. The last frame's screenshot is compared with the default skin.
#include <algorithm>
#include <set>

#include "AppSession.h"

namespace {

using namespace e2e;

// The default painting colour "3B99D8".
constexpr engine::Rgba8 kPaint{0x3B, 0x99, 0xD8, 255};
using Cell = std::pair<int, int>;

class ShadeAndFill : public AppTest {
 protected:
  ShadeAndFill() : AppTest("shade") {}

  struct Run {
    engine::Image shot;  // rows bottom-up
    json map;
    engine::Rgba8 At(glm::vec2 p) const {
      return shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
    }
  };

  // Starts the app, picks `tool` and then `mode` by name (the mode's button shows once the
  // tool is on), taps cell `cell` of Body.front, quits with Escape.
  Run TapWith(const char* tool, const char* strip, const char* mode, Cell cell) {
    Run run;
    AppSession session(dir_);
    if (!session.StartPastWelcome({"--window", "960x720"})) return run;
    if (!session.ClickNamed(tool)) return run;
    session.WaitForMap([&](const json& m) { return Named(m["widgets"], strip) != nullptr; }, strip);
    if (!session.ClickNamed(mode)) return run;
    run.map = session.WaitForMap(
        [&](const json& m) {
          const json* w = Named(m["widgets"], mode);
          return w && w->value("checked", false);
        },
        "the mode checked");
    const json* face = Named(run.map["faces"], "Body.front");
    if (!face) {
      ADD_FAILURE() << "no Body.front in the map";
      return run;
    }
    session.ClickAt(
        CellCentre(*face, static_cast<float>(cell.first), static_cast<float>(cell.second)));
    std::this_thread::sleep_for(300ms);
    run.shot = session.QuitWithEscape(std::string(mode) + ".png");
    return run;
  }

  // The cells of `face` connected to `start` through edge neighbours of its exact colour in
  // the default skin.
  std::set<Cell> Region(const json& face, Cell start) const {
    const int w = face["width"], h = face["height"];
    const engine::Rgba8 target = Skin(face, start.first, start.second);
    std::set<Cell> seen{start};
    std::vector<Cell> todo{start};
    while (!todo.empty()) {
      const auto [i, j] = todo.back();
      todo.pop_back();
      for (Cell n : {Cell{i + 1, j}, Cell{i - 1, j}, Cell{i, j + 1}, Cell{i, j - 1}})
        if (n.first >= 0 && n.second >= 0 && n.first < w && n.second < h &&
            Skin(face, n.first, n.second) == target && seen.insert(n).second)
          todo.push_back(n);
    }
    return seen;
  }
};

TEST_F(ShadeAndFill, TheShadeToolsDarkenModeDarkensTheTappedCellOnly) {
  const Cell cell{3, 6};
  const Run run = TapWith("buttonShade", "shadeOptions", "shadeDarken", cell);
  ASSERT_FALSE(run.shot.empty());
  const json& face = *Named(run.map["faces"], "Body.front");
  const engine::Rgba8 before = Skin(face, cell.first, cell.second);
  const engine::Rgba8 after = run.At(CellCentre(face, cell.first, cell.second));
  // The value (the largest channel) one step of 0.08 lower: about 20 of 255.
  const int vBefore = std::max({before.r, before.g, before.b});
  const int vAfter = std::max({after.r, after.g, after.b});
  EXPECT_NEAR(vBefore - vAfter, 20, 3) << "value " << vBefore << " to " << vAfter;
  for (Cell other : {Cell{2, 6}, Cell{4, 6}, Cell{3, 4}, Cell{3, 8}})
    EXPECT_TRUE(Near(run.At(CellCentre(face, other.first, other.second)),
                     Skin(face, other.first, other.second)))
        << other.first << "," << other.second;
}

TEST_F(ShadeAndFill, ARegionFillStopsAtTheRegionsEdge) {
  // A cell of the default skin's body front whose colour region is part of the face only.
  json face;
  {
    AppSession probe(dir_);  // the map's corners of the face, before any tap
    ASSERT_TRUE(probe.StartPastWelcome({"--window", "960x720"}));
    face = *Named(probe.Map()["faces"], "Body.front");
    probe.QuitWithEscape("");
  }
  fs::remove_all(dir_ / "data");
  const int w = face["width"], h = face["height"];
  Cell start{-1, -1};
  std::set<Cell> region;
  for (int j = h - 1; j >= 0 && start.first < 0; --j)
    for (int i = 0; i < w && start.first < 0; ++i) {
      region = Region(face, {i, j});
      if (region.size() >= 2 && region.size() < static_cast<std::size_t>(w * h) / 2) start = {i, j};
    }
  ASSERT_GE(start.first, 0) << "the default body front has no small region";
  const Run run = TapWith("buttonBucket", "bucketOptions", "bucketRegion", start);
  ASSERT_FALSE(run.shot.empty());
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j) {
      const engine::Rgba8 got = run.At(CellCentre(face, i, j));
      const engine::Rgba8 want = region.contains({i, j}) ? kPaint : Skin(face, i, j);
      EXPECT_TRUE(Near(got, want)) << i << "," << j << (region.contains({i, j}) ? " in" : " out");
    }
}

TEST_F(ShadeAndFill, AReplaceTurnsTheColourOnEveryShownFace) {
  // The body front's cell (3, 2) in the default skin; every front face's cells of its colour
  // take the painting colour, every other cell keeps its own.
  const Cell cell{3, 2};
  const Run run = TapWith("buttonBucket", "bucketOptions", "bucketReplace", cell);
  ASSERT_FALSE(run.shot.empty());
  const engine::Rgba8 target =
      Skin(*Named(run.map["faces"], "Body.front"), cell.first, cell.second);
  int replaced = 0, elsewhere = 0;
  for (const json& face : run.map["faces"]) {
    const std::string name = face["name"];
    if (name.find(".front") == std::string::npos || name.find("Cloth") != std::string::npos)
      continue;
    for (int i = 0; i < face["width"].get<int>(); ++i)
      for (int j = 0; j < face["height"].get<int>(); ++j) {
        const bool same = Skin(face, i, j) == target;
        EXPECT_TRUE(Near(run.At(CellCentre(face, i, j)), same ? kPaint : Skin(face, i, j)))
            << name << " " << i << "," << j;
        replaced += same;
        elsewhere += same && name != "Body.front";
      }
  }
  EXPECT_GT(replaced, 1);
  EXPECT_GT(elsewhere, 0) << "the colour is on another face too";
}

}  // namespace
