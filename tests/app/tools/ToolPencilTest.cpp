// The pencil through real pointer input: taps, held presses, the straight runs between hits
// of one face, strokes that leave the model or cross the interface, the action gate, and the
// log lines of a run step that fails.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Log.h"
#include "support/ToolTestHarness.h"

using testing_app::Cell;
using testing_app::kInk;
using testing_app::kInk2;
using testing_app::ToolHarness;

namespace {

struct PencilHarness : ToolHarness {
  PencilHarness() {
    UseTool(ctrl().pencil);
    Paint(kInk);
  }
  app::BodyPart& body() { return Face("Body.front"); }
  glm::vec2 Body(int i, int j) { return At(body(), i, j); }
};

std::vector<Cell> Sorted(std::vector<Cell> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(PencilTool, TapPaintsOneCellAndAHeldPointerRepaintsItWithoutARun) {
  PencilHarness h;
  const glm::vec2 p = h.Body(3, 5);
  h.Press(p);
  EXPECT_EQ(h.CountOf(kInk), 1u);  // the press frame paints at once
  EXPECT_EQ(h.body().GetPixelColor(3, 5), kInk);
  for (int k = 0; k < 3; ++k) {
    h.body().GetPixel(3, 5)->ChangeColor(kInk2);
    h.MoveTo(p);  // held still
    EXPECT_EQ(h.body().GetPixelColor(3, 5), kInk) << "frame " << k;
  }
  h.Release(p);
  EXPECT_EQ(h.CountOf(kInk), 1u);
  EXPECT_EQ(h.LastPainted(), nullptr);
}

struct RunCase {
  Cell from, to;
  std::vector<Cell> painted;
};

TEST(PencilTool, ConsecutiveHitsOnOneFaceAreJoinedByTheRoundedStraightRun) {
  const RunCase cases[] = {
      // Minor offsets 0, 0.5, 1, 1.5, 2, 2.5 round half to even: 0, 0, 1, 2, 2, 2.
      {{0, 0}, {3, 6}, {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}}},
      // Step J is -0.33333334: offsets 0, -0.33, -0.67 round to 0, 0, -1.
      {{5, 5}, {2, 4}, {{5, 5}, {4, 5}, {3, 4}, {2, 4}}},
      {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {{1, 3}, {6, 3}, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
      // The longest run of the body's front, corner to corner: 11 steps of -7/11 columns.
      {{7, 11},
       {0, 0},
       {{7, 11},
        {6, 10},
        {6, 9},
        {5, 8},
        {4, 7},
        {4, 6},
        {3, 5},
        {3, 4},
        {2, 3},
        {1, 2},
        {1, 1},
        {0, 0}}},
  };
  for (const RunCase& c : cases) {
    PencilHarness h;
    h.Stroke({h.Body(c.from.first, c.from.second), h.Body(c.to.first, c.to.second)});
    EXPECT_EQ(h.CellsOf(h.body(), kInk), Sorted(c.painted))
        << c.from.first << "," << c.from.second << " -> " << c.to.first << "," << c.to.second;
    EXPECT_EQ(h.CountOf(kInk), c.painted.size());  // nothing on any other face
  }
}

TEST(PencilTool, HitsOnDifferentFacesAreNeverJoined) {
  PencilHarness h;
  app::BodyPart& head = h.Face("Head.front");
  // Body, then across the neck onto the head, then back down onto the body.
  h.Stroke({h.Body(1, 11), h.At(head, 6, 0), h.Body(6, 2)});
  EXPECT_EQ(h.CellsOf(h.body(), kInk), (std::vector<Cell>{{1, 11}, {6, 2}}));
  EXPECT_EQ(h.CellsOf(head, kInk), (std::vector<Cell>{{6, 0}}));
}

TEST(PencilTool, AStrokeThatLeavesTheModelOrCrossesTheInterfaceJoinsOnItsWayBack) {
  for (bool overInterface : {false, true}) {
    PencilHarness h;
    const glm::vec2 away = overInterface ? h.Blocker() : h.Beside();
    const glm::vec2 exit = h.Body(0, 0), back = h.Body(0, 8);
    h.Press(exit);
    h.MoveTo(away);
    h.MoveTo(away);
    EXPECT_EQ(h.CountOf(kInk), 1u);
    h.MoveTo(back);
    h.Release(back);
    std::vector<Cell> column;
    for (int j = 0; j <= 8; ++j) column.push_back({0, j});
    EXPECT_EQ(h.CellsOf(h.body(), kInk), column) << "over the interface: " << overInterface;
  }
}

TEST(PencilTool, APressOverTheInterfaceStartsPaintingWhereThePointerReachesTheModel) {
  PencilHarness h;
  h.Press(h.Blocker());
  EXPECT_EQ(h.CountOf(kInk), 0u);
  h.MoveTo(h.Body(2, 2));
  EXPECT_EQ(h.CellsOf(h.body(), kInk), (std::vector<Cell>{{2, 2}}));
  h.MoveTo(h.Body(2, 4));
  h.Release(h.Body(2, 4));
  EXPECT_EQ(h.CellsOf(h.body(), kInk), (std::vector<Cell>{{2, 2}, {2, 3}, {2, 4}}));
}

TEST(PencilTool, AReleaseOverTheInterfaceEndsTheStroke) {
  PencilHarness h;
  h.Press(h.Body(0, 0));
  h.MoveTo(h.Blocker());
  h.Release(h.Blocker());
  EXPECT_EQ(h.LastPainted(), nullptr);
  h.Tap(h.Body(0, 6));  // a new stroke on the same face: no run back to (0, 0)
  EXPECT_EQ(h.CellsOf(h.body(), kInk), (std::vector<Cell>{{0, 0}, {0, 6}}));
}

TEST(PencilTool, AColourChangeMidStrokeTakesEffectFromTheNextPaintedCell) {
  PencilHarness h;
  h.Press(h.Body(0, 0));
  h.MoveTo(h.Body(0, 3));
  h.Paint(kInk2);
  h.MoveTo(h.Body(0, 6));
  h.Release(h.Body(0, 6));
  EXPECT_EQ(h.CellsOf(h.body(), kInk), (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}}));
  // The run starts by repainting the remembered cell, so (0, 3) takes the new colour too.
  EXPECT_EQ(h.CellsOf(h.body(), kInk2), (std::vector<Cell>{{0, 3}, {0, 4}, {0, 5}, {0, 6}}));
}

TEST(PencilTool, AFailingRunStepIsLoggedAndTheRestOfTheRunIsPainted) {
  PencilHarness h;
  // A remembered cell that claims a place outside its face (columns 0..7): the first steps of
  // the run from it fall outside the grid.
  engine::GameObject& strayObject = h.world.CreateObject("Stray");
  auto& stray = strayObject.AddComponent<app::Pixel>();
  stray.parent = &h.body();
  stray.i = 10;
  stray.j = 1;
  h.LastPainted() = &stray;
  engine::log::Capture log;
  h.Press(h.Body(7, 0));  // steps 3, step I -1, step J -0.33333334
  std::vector<std::string> lines;
  for (const auto& line : log.lines()) lines.push_back(line.text);
  const std::vector<std::string> step = {"Old Pixel: 10,1", "New Pixel: 7,0", "Steps Count: 3",
                                         "Step I: -1", "Step J: -0.33333334"};
  std::vector<std::string> expected;
  for (const char* at : {"Error at: 0, 0", "Error at: -1, 0", "Error at: -2, -1"}) {
    expected.insert(expected.end(), step.begin(), step.end());
    expected.push_back(at);
  }
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(h.CellsOf(h.body(), kInk), (std::vector<Cell>{{7, 0}}));
}

TEST(PencilTool, FractionalStepsAreLoggedInTheirShortestForm) {
  PencilHarness h;
  engine::GameObject& strayObject = h.world.CreateObject("Stray");
  auto& stray = strayObject.AddComponent<app::Pixel>();
  stray.parent = &h.body();
  stray.i = -1;
  stray.j = 0;
  h.LastPainted() = &stray;
  engine::log::Capture log;
  h.Press(h.Body(1, 2));  // steps 2: step I 1, step J 1; only step 0 fails
  h.LastPainted() = &stray;
  stray.j = 3;
  h.MoveTo(h.Body(1, 2));  // from (-1, 3): steps 2, step J -0.5
  std::vector<std::string> lines;
  for (const auto& line : log.lines()) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Old Pixel: -1,0", "New Pixel: 1,2", "Steps Count: 2",
                                             "Step I: 1", "Step J: 1", "Error at: 0, 0",
                                             "Old Pixel: -1,3", "New Pixel: 1,2", "Steps Count: 2",
                                             "Step I: 1", "Step J: -0.5", "Error at: 0, 0"}));
  // Step 1 of each run lands inside: (0, 1), then (0, 3), as -0.5 goes to the even 0.
  EXPECT_EQ(h.CellsOf(h.body(), kInk), (std::vector<Cell>{{0, 1}, {0, 3}, {1, 2}}));
}
