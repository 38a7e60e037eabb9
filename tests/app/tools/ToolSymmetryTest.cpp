// The place between a stroke's cells and its ink: a symmetry's partner cells are inked in the
// same stroke and come back with the same one undo step, for every tool that changes cells;
// the dropper picks the hit cell alone; a partner already in the frame is inked once; and a
// tool added by its kind alone is selected by name and undoable by construction.
#include <gtest/gtest.h>

#include <map>

#include "app/tools/CellStroke.h"
#include "app/tools/Symmetry.h"
#include "app/tools/ToolCell.h"
#include "app/tools/ToolKind.h"
#include "app/tools/ToolLoop.h"
#include "support/ToolTestHarness.h"

using engine::Color;
using testing_app::kInk;
using testing_app::kInk2;
using testing_app::ToolHarness;

namespace {

constexpr Color kWhite{1, 1, 1, 1};

// Gives every cell of the body's front the cell at the same grid place on the body's back,
// and, if asked, the cell itself and a null as well (both to be ignored by the loop).
struct FrontToBack : app::Symmetry {
  app::BodyPart* front = nullptr;
  app::BodyPart* back = nullptr;
  bool addSelfAndNull = false;
  mutable int asked = 0;
  void AddPartners(app::Pixel& cell, std::vector<app::Pixel*>& out) const override {
    ++asked;
    if (cell.parent != front) return;
    out.push_back(back->GetPixel(cell.i, cell.j));
    if (addSelfAndNull) {
      out.push_back(&cell);
      out.push_back(nullptr);
    }
  }
};

struct SymmetryHarness : ToolHarness {
  FrontToBack mirror;
  SymmetryHarness() {
    mirror.front = &Face("Body.front");
    mirror.back = &Face("Body.back");
    ctrl().tools->SetSymmetry(&mirror);
    Paint(kInk);
  }
  ~SymmetryHarness() { ctrl().tools->SetSymmetry(nullptr); }
  app::BodyPart& front() { return *mirror.front; }
  app::BodyPart& back() { return *mirror.back; }
  std::size_t steps() { return ctrl().undoRedo->leftStack.size(); }
  // A stroke of the tool on the head, which has no partners, so that the history holds its
  // baseline before a case counts steps.
  void WarmUp() { Tap(At(Face("Head.front"), 1, 1)); }
};

// Paints each cell it is given and counts how often each was given.
struct CountingInk : app::Ink {
  static inline std::map<const app::Pixel*, int> applied;
  void Apply(app::Pixel& cell, app::ToolLoop& loop) override {
    ++applied[&cell];
    app::toolcell::Paint(cell, loop.color());
  }
};

}  // namespace

TEST(ToolSymmetry, APartnerCellIsInkedInTheSameStrokeAndTheSameUndoStep) {
  struct Case {
    const char* tool;
    // Whether the front cell (2, 5), the back cell (2, 5) and the rest of both faces show
    // what the tool does.
    bool (*acted)(SymmetryHarness&);
  };
  const Case cases[] = {
      {"pencil",
       [](SymmetryHarness& h) {
         return h.CellsOf(h.front(), kInk) == std::vector<testing_app::Cell>{{2, 5}} &&
                h.CellsOf(h.back(), kInk) == std::vector<testing_app::Cell>{{2, 5}} &&
                h.CountOf(kInk) == 3u;  // and the warm-up's cell
       }},
      {"bucket",  // the two faces, besides the head's front of the warm-up (8 x 8)
       [](SymmetryHarness& h) { return h.CountOf(kInk) == 2u * 96u + 64u; }},
      {"eraser",
       [](SymmetryHarness& h) {
         return h.front().GetPixelColor(2, 5) == kWhite && h.back().GetPixelColor(2, 5) == kWhite;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    SymmetryHarness h;
    h.UseTool(h.ctrl().tools->Find(c.tool));
    h.front().GetPixel(2, 5)->ChangeColor(kInk2);
    h.back().GetPixel(2, 5)->ChangeColor(kInk2);
    h.WarmUp();
    const auto before = h.AllCells();
    const std::size_t steps = h.steps();
    h.Tap(h.At(h.front(), 2, 5));
    EXPECT_TRUE(c.acted(h));
    EXPECT_GT(h.mirror.asked, 0);
    EXPECT_EQ(h.steps(), steps + 1) << "one stroke, one step";
    h.ctrl().undoRedo->Undo();
    EXPECT_EQ(h.AllCells(), before) << "the one undo takes back the partners too";
  }
}

TEST(ToolSymmetry, ThePencilsRunIsMirroredCellByCell) {
  SymmetryHarness h;
  h.UseTool(h.ctrl().pencil);
  h.Stroke({h.At(h.front(), 1, 2), h.At(h.front(), 1, 5)});
  const std::vector<testing_app::Cell> run = {{1, 2}, {1, 3}, {1, 4}, {1, 5}};
  EXPECT_EQ(h.CellsOf(h.front(), kInk), run);
  EXPECT_EQ(h.CellsOf(h.back(), kInk), run);
}

TEST(ToolSymmetry, TheDropperPicksTheHitCellAloneAndRecordsNothing) {
  SymmetryHarness h;
  h.UseTool(h.ctrl().dropper);
  h.front().GetPixel(2, 5)->ChangeColor(kInk2);
  h.back().GetPixel(2, 5)->ChangeColor(kWhite);
  const std::size_t steps = h.steps();
  h.Tap(h.At(h.front(), 2, 5));
  EXPECT_EQ(h.sceneRoot().colors().current(), kInk2);
  EXPECT_EQ(h.mirror.asked, 0);
  EXPECT_EQ(h.steps(), steps);
}

TEST(ToolSymmetry, AToolAddedByItsKindIsSelectedByNameInksEachCellOnceAndIsUndoable) {
  SymmetryHarness h;
  h.mirror.addSelfAndNull = true;
  CountingInk::applied.clear();
  static constexpr app::ToolKind kind =
      app::MakeToolKind<app::CellStroke, CountingInk>("count", "Count");
  ASSERT_TRUE(h.ctrl().tools->Select(kind));
  app::PaintTool* tool = h.ctrl().tools->FindTool("count");
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->gameObject().activeSelf());
  EXPECT_FALSE(h.ctrl().pencil->gameObject().activeSelf());
  EXPECT_FALSE(h.ctrl().camera->gameObject().activeSelf());
  EXPECT_EQ(h.ctrl().tools->Selected()->name, "count");
  EXPECT_FALSE(h.ctrl().tools->Select("no such tool"));
  EXPECT_EQ(h.ctrl().tools->Selected()->name, "count") << "an unknown name changes nothing";

  h.WarmUp();
  CountingInk::applied.clear();
  const auto before = h.AllCells();
  const std::size_t steps = h.steps();
  h.Tap(h.At(h.front(), 3, 3));
  const app::Pixel* hit = h.front().GetPixel(3, 3);
  const app::Pixel* partner = h.back().GetPixel(3, 3);
  EXPECT_EQ(CountingInk::applied, (std::map<const app::Pixel*, int>{{hit, 1}, {partner, 1}}));
  EXPECT_EQ(h.steps(), steps + 1);
  h.ctrl().undoRedo->Undo();
  EXPECT_EQ(h.AllCells(), before);
}

TEST(ToolSymmetry, TheLoopSeedsItsGeneratorAndForgetsTouchedCellsAtEveryStroke) {
  app::ToolLoop loop;
  loop.Begin();
  const auto first = loop.random()();
  app::Pixel a, b;
  EXPECT_TRUE(loop.FirstTouch(a));
  EXPECT_FALSE(loop.FirstTouch(a));
  EXPECT_TRUE(loop.FirstTouch(b));
  loop.Begin();
  EXPECT_TRUE(loop.FirstTouch(a)) << "a new stroke";
  app::ToolLoop again;
  again.Begin();
  EXPECT_EQ(again.random()(), first) << "the same stroke number, the same noise";
  EXPECT_EQ(loop.strokeNumber(), 2u);
  EXPECT_FALSE(loop.PickColor(kInk)) << "no colour selection to pick into";
  EXPECT_EQ(loop.color(), (Color{0, 0, 0, 1}));
}
