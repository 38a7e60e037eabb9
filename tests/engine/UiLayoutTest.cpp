// Rect layout: anchors, pivots and stretch in canvas units; canvas scale modes under window
// resize and DPI; the grid layout of the palette.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"

namespace engine::ui {
namespace {

using testing::ExpectRect;
using testing::UiScene;

// RectIn needs only the parent rect it is given, so no canvas or frame is involved. The expected
// numbers follow one rule per axis: size is the anchor span times the parent size plus sizeDelta.
// The pivot point of the rect sits at the same fraction between the two anchors, moved by
// anchoredPosition.
TEST(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
  const Rect parent{100, 50, 400, 200};  // canvas units
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
  };
  // Worked through for the right half: the x anchors .5 and 1 span 200 of the parent's 400, and
  // -20 leaves 180. The left edge is 100 + .5 * 400 = 300. With equal anchors the span is zero, so
  // sizeDelta is the whole size, as in the bottom-right case: 500 - 10 - 40 = 450.
  const Case cases[] = {
      {"centred fixed size",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {40, 20},
       {280, 140, 40, 20}},
      {"top-left corner, y grows down",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 5},
       {40, 20},
       {110, 55, 40, 20}},
      {"bottom-right corner inset",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -5},
       {40, 20},
       {450, 225, 40, 20}},
      {"pivot at centre of a top-left anchor",
       {0, 0},
       {0, 0},
       {.5f, .5f},
       {0, 0},
       {40, 20},
       {80, 40, 40, 20}},
      {"full stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
      {"right half, shrunk by 20",
       {.5f, 0},
       {1, 1},
       {0, 0},
       {0, 0},
       {-20, -20},
       {300, 50, 180, 180}},
      {"top bar 30 high", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 30}, {100, 50, 400, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so no field set for one case can leak into the next.
    World world;
    RectTransform& rt = world.CreateObject("r").AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    const Rect r = rt.RectIn(parent);
    ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

// The insets run left, top, right, bottom: in 200 x 100 they leave 200 - 10 - 30 = 160 by 100 - 20
// - 40 = 40. One object serves all three pivots, so SetInsets must also replace what it stored for
// the pivot before.
TEST(RectTransformTest, InsetsHoldWhateverThePivot) {
  World world;
  RectTransform& rt = world.CreateObject("r").AddComponent<RectTransform>();
  for (glm::vec2 pivot : {glm::vec2{0, 0}, glm::vec2{.5f, .5f}, glm::vec2{1, .25f}}) {
    rt.pivot = pivot;
    rt.SetInsets(10, 20, 30, 40);
    const Rect r = rt.RectIn({0, 0, 200, 100});
    ExpectRect(r, 10, 20, 160, 40);
  }
}

using LayoutTest = UiScene;

TEST_F(LayoutTest, RectsFollowWindowSizeAndDpi) {
  GameObject& panel = CreatePanel(world, *canvas, "Panel", {1, 1, 1, 1});
  panel.GetComponent<RectTransform>()->SetInsets(10, 10, 10, 10);
  GameObject& corner = Box(*canvas, "Corner", {0, 0}, {50, 30});
  // Place overrides the top-left spot that Box gave. The anchor {1, 0} also acts as the pivot, so
  // the right edge stays 5 units inside the canvas: 800 - 5 - 50 = 745, and 945 once the window is
  // 1000 wide.
  corner.GetComponent<RectTransform>()->Place({1, 0}, {-5, 5}, {50, 30});  // top-right
  Step();
  ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), 10, 10, 780, 580);
  ExpectRect(corner.GetComponent<RectTransform>()->ScreenRect(), 745, 5, 50, 30);

  backend.SetWindowSize({1000, 400});
  Step();
  ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), 10, 10, 980, 380);
  ExpectRect(corner.GetComponent<RectTransform>()->ScreenRect(), 945, 5, 50, 30);

  // Twice the pixels per point: the canvas is half as many units, widgets twice as big.
  world.screen().dpiScale = 2.0f;
  // No Step has run since the DPI changed, so size() and ScreenRect() must work from the present
  // screen values and not from a result kept from the last frame.
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->size().x, 500.0f);
  // The canvas is now 500 x 200 units. Insets of 10 leave 480 x 180 units, which double to 960 x
  // 360 pixels; the corner starts at 500 - 5 - 50 = 445 units, or 890 pixels.
  ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), 20, 20, 960, 360);
  ExpectRect(corner.GetComponent<RectTransform>()->ScreenRect(), 890, 10, 100, 60);
  // The same answer from the draw list (the walk and ScreenRect agree).
  DrawList list;
  events.BuildDrawList(world, list);
  // The canvas object itself draws nothing, and the panels come in the order they were created,
  // which the two indexes below rely on.
  ASSERT_EQ(list.size(), 2u);
  ExpectRect(std::get<DrawRect>(list[0]).rect, 20, 20, 960, 360);
  ExpectRect(std::get<DrawRect>(list[1]).rect, 890, 10, 100, 60);
}

TEST(CanvasTest, ScaleModes) {
  World world;
  Canvas& c = world.CreateObject("c").AddComponent<Canvas>();
  struct Case {
    CanvasScaleMode mode;
    glm::ivec2 window;
    float dpi, scaleFactor, match, expected;
  };
  // Constant pixel size multiplies DPI by scaleFactor: 2 * 1.5 = 3. The other mode compares the
  // window with 800 x 600 and blends the two ratios by their logarithms. For 400 x 1200 the ratios
  // are .5 and 2, so a match of .5 gives 1, where a plain mean would give 1.25.
  const Case cases[] = {
      {CanvasScaleMode::ConstantPixelSize, {800, 600}, 1, 1, 0, 1},
      {CanvasScaleMode::ConstantPixelSize, {800, 600}, 2, 1.5f, 0, 3},
      {CanvasScaleMode::ScaleWithScreenSize, {1600, 1200}, 2, 1, 0, 2},  // DPI plays no part
      {CanvasScaleMode::ScaleWithScreenSize, {1600, 600}, 1, 1, 0, 2},   // follows width
      {CanvasScaleMode::ScaleWithScreenSize, {1600, 600}, 1, 1, 1, 1},   // follows height
      {CanvasScaleMode::ScaleWithScreenSize, {1600, 600}, 1, 1, .5f, std::sqrt(2.0f)},
      {CanvasScaleMode::ScaleWithScreenSize, {400, 1200}, 1, 1, .5f, 1},  // log-lerp, not mean
  };
  for (const Case& k : cases) {
    c.scaleMode = k.mode;
    c.scaleFactor = k.scaleFactor;
    c.referenceResolution = {800, 600};
    c.matchWidthOrHeight = k.match;
    world.screen() = {k.window, k.dpi};
    EXPECT_NEAR(c.scale(), k.expected, 1e-4f) << k.window.x << "x" << k.window.y;
    // Holds for both modes: the canvas size in units times the scale gives back the window width
    // in pixels.
    EXPECT_NEAR(c.size().x * c.scale(), static_cast<float>(k.window.x), 1e-2f);
  }
  // Degenerate windows and settings keep a usable positive scale.
  c.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // Used as they stand, a zero width would divide by zero and a negative height would have no
  // logarithm, so either could turn the scale into infinity or NaN.
  c.referenceResolution = {0, -5};
  world.screen() = {{0, 0}, 0};
  EXPECT_TRUE(std::isfinite(c.scale()));
  EXPECT_GT(c.scale(), 0.0f);
  c.scaleMode = CanvasScaleMode::ConstantPixelSize;
  // The zero window and zero DPI from above still apply, so both factors of the constant mode are
  // zero here.
  c.scaleFactor = 0;
  EXPECT_GT(c.scale(), 0.0f);
}

// Both ratios are equal at each window size, 2 at 800 x 600 and 4 at 1600 x 1200, so the result
// does not depend on matchWidthOrHeight.
TEST_F(LayoutTest, ScaleWithScreenSizeKeepsTheLayoutProportional) {
  Canvas& c = *canvas->GetComponent<Canvas>();
  c.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  c.referenceResolution = {400, 300};
  GameObject& box = Box(*canvas, "Box", {40, 30}, {80, 60});
  Step();
  ExpectRect(box.GetComponent<RectTransform>()->ScreenRect(), 80, 60, 160, 120);
  backend.SetWindowSize({1600, 1200});
  Step();
  ExpectRect(box.GetComponent<RectTransform>()->ScreenRect(), 160, 120, 320, 240);
}

TEST_F(LayoutTest, PointsConvertToTheRectsOwnSpace) {
  world.screen().dpiScale = 2.0f;
  RectTransform& rt = *Box(*canvas, "Box", {100, 50}, {200, 100}).GetComponent<RectTransform>();
  // Window pixels (200, 100) are canvas units (100, 50): the rect's top-left.
  const glm::vec2 topLeft = rt.ScreenToNormalized({200, 100});
  EXPECT_FLOAT_EQ(topLeft.x, 0.0f);
  EXPECT_FLOAT_EQ(topLeft.y, 0.0f);
  // Pixels are divided by the scale first, then the rect's corner is taken off, then its size
  // divides: (400, 200) becomes (200, 100) units, (100, 50) inside the rect, and half of 200 x
  // 100.
  const glm::vec2 mid = rt.ScreenToNormalized({400, 200});
  EXPECT_FLOAT_EQ(mid.x, 0.5f);
  EXPECT_FLOAT_EQ(mid.y, 0.5f);
  // The same steps beyond the edges: (350 - 100) / 200 = 1.25 and (0 - 50) / 100 = -0.5.
  const glm::vec2 past = rt.ScreenToNormalized({700, 0});  // not clamped: drags overshoot
  EXPECT_FLOAT_EQ(past.x, 1.25f);
  EXPECT_FLOAT_EQ(past.y, -0.5f);
  // Local points stay in canvas units from the top-left corner, without the division by the rect's
  // size.
  const glm::vec2 local = rt.ScreenToLocal({400, 200});
  EXPECT_FLOAT_EQ(local.x, 100.0f);
  EXPECT_FLOAT_EQ(local.y, 50.0f);
}

TEST_F(LayoutTest, GridPlacesFiftySixCellsInSevenColumns) {
  GameObject& grid = Box(*canvas, "Grid", {20, 10}, {400, 500});
  auto& layout = grid.AddComponent<GridLayoutGroup>();
  layout.cellSize = {40, 30};
  layout.spacing = {4, 6};
  // The first entry shifts the cells right by 10 and the third shifts them down by 8.
  layout.padding = {10, 0, 8, 0};
  layout.constraint = GridConstraint::FixedColumnCount;
  layout.constraintCount = 7;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 56; ++i) {
    GameObject& cell = CreateImage(world, grid, "Cell", nullptr);
    // Pivots are kept; the cell lands in the same place whatever its pivot.
    cell.GetComponent<RectTransform>()->pivot = {i % 2 ? 1.0f : 0.0f, 0.5f};
    cells.push_back(cell.GetComponent<RectTransform>());
  }
  // The frame runs the layout; the cells were added without any position of their own.
  Step();
  for (int i = 0; i < 56; ++i) {
    SCOPED_TRACE(i);
    // Neighbouring cells are a cell plus a gap apart: 40 + 4 = 44 across and 30 + 6 = 36 down.
    ExpectRect(cells[i]->ScreenRect(), 20 + 10 + (i % 7) * 44.0f, 10 + 8 + (i / 7) * 36.0f, 40, 30);
  }

  // A hidden cell leaves no hole; the rest move up one place at the next walk.
  cells[0]->gameObject().SetActive(false);
  Step();
  ExpectRect(cells[1]->ScreenRect(), 30, 18, 40, 30);
  // The last cell drops from place 55 to 54, which is column 54 % 7 = 5 and row 54 / 7 = 7.
  ExpectRect(cells[55]->ScreenRect(), 30 + 5 * 44.0f, 18 + 7 * 36.0f, 40, 30);

  // Centred: the 7-wide block (7*40 + 6*4 = 304) sits in the middle of 400 - 10.
  layout.childAlignment = TextAlign::UpperCenter;
  // Applies the new alignment at once, so the check below needs no frame.
  layout.SetLayoutNow();
  // Cell 0 is still hidden, so cell 1 leads the first row, at 30 + 43 = 73.
  EXPECT_NEAR(cells[1]->ScreenRect().x, 20 + 10 + (390 - 304) / 2.0f, 1e-3f);
}

TEST(GridLayoutTest, ColumnsAndRowsPerConstraint) {
  World world;
  auto& g = world.CreateObject("g").AddComponent<GridLayoutGroup>();
  g.cellSize = {40, 40};
  g.spacing = {10, 10};
  struct Case {
    GridConstraint constraint;
    int n, count;
    float width;
    glm::ivec2 expected;
  };
  // Expected values are columns, then rows. Flexible takes as many columns as fit, with no gap
  // after the last, and the rows round up: 10 cells in 3 columns need 4 rows. A fixed row count
  // works the other way round: 10 cells in 4 rows need 3 columns. The fixed cases pass a width of
  // 10, less than one cell, to show that width plays no part in them.
  const Case cases[] = {
      {GridConstraint::Flexible, 0, 10, 140, {3, 4}},  // 3*40 + 2*10 = 140 fits exactly
      {GridConstraint::Flexible, 0, 10, 139, {2, 5}},
      {GridConstraint::Flexible, 0, 10, 5, {1, 10}},   // never below one column
      {GridConstraint::Flexible, 0, 2, 1000, {2, 1}},  // never more than the cells
      {GridConstraint::FixedColumnCount, 7, 56, 10, {7, 8}},
      {GridConstraint::FixedColumnCount, 7, 50, 10, {7, 8}},
      {GridConstraint::FixedRowCount, 4, 10, 10, {3, 4}},
      {GridConstraint::FixedColumnCount, 0, 3, 10, {1, 3}},  // a bad count acts as one
  };
  for (const Case& c : cases) {
    g.constraint = c.constraint;
    g.constraintCount = c.n;
    EXPECT_EQ(g.GridSize(c.count, c.width), c.expected) << c.count << " in " << c.width;
  }
}

}  // namespace
}  // namespace engine::ui
