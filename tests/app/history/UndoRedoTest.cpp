// The undo history through real strokes: the baseline of the first press, one step per
// release that changed cells, the redo history emptied by every release, releases over the
// interface, the colour tolerance, hidden faces, and the tools that record nothing.
#include <gtest/gtest.h>

#include "support/ToolTestHarness.h"

using engine::Color;
using testing_app::kInk;
using testing_app::kInk2;
using testing_app::ToolHarness;
using Snapshot = app::UndoRedoController::SkinSnapshot;

namespace {

struct UndoHarness : ToolHarness {
  UndoHarness() {
    UseTool(ctrl().pencil);
    Paint(kInk);
  }
  app::UndoRedoController& undo() { return *ctrl().undoRedo; }
  app::BodyPart& body() { return Face("Body.front"); }
  glm::vec2 Body(int i, int j) { return At(body(), i, j); }
  std::size_t left() { return undo().leftStack.size(); }
  std::size_t right() { return undo().rightStack.size(); }
  // A snapshot's colour of cell (i, j) of a face.
  static Color InSnapshot(const Snapshot& s, const app::BodyPart& f, int i, int j) {
    return s[static_cast<std::size_t>(f.skinX + i + 64 * (f.skinY + j))];
  }
};

}  // namespace

TEST(UndoRedo, TheBaselineIsTakenAtTheFirstPressBeforeTheToolPaints) {
  UndoHarness h;
  h.undo().Undo();  // nothing recorded yet: nothing happens
  EXPECT_EQ(h.left(), 0u);
  const Color original = h.body().GetPixelColor(3, 3);
  h.Press(h.Body(3, 3));
  EXPECT_EQ(h.body().GetPixelColor(3, 3), kInk);  // painted in the press frame...
  ASSERT_EQ(h.left(), 1u);
  EXPECT_EQ(UndoHarness::InSnapshot(*h.undo().leftStack[0], h.body(), 3, 3), original);  // ...after
  h.undo().Undo();  // only the baseline: nothing to undo
  EXPECT_EQ(h.body().GetPixelColor(3, 3), kInk);
  h.Release(h.Body(3, 3));
  EXPECT_EQ(h.left(), 2u);
  EXPECT_EQ(UndoHarness::InSnapshot(*h.undo().leftStack[1], h.body(), 3, 3), kInk);
}

TEST(UndoRedo, StrokesUndoBackToTheBaselineAndRedoForward) {
  UndoHarness h;
  const auto start = h.AllCells();
  h.Stroke({h.Body(0, 0), h.Body(0, 5)});
  const auto afterFirst = h.AllCells();
  h.Paint(kInk2);
  h.Stroke({h.Body(4, 0), h.Body(7, 3)});
  const auto afterSecond = h.AllCells();
  EXPECT_EQ(h.left(), 3u);

  h.undo().Undo();
  EXPECT_EQ(h.AllCells(), afterFirst);
  h.undo().Undo();
  EXPECT_EQ(h.AllCells(), start);
  h.undo().Undo();  // the baseline stays
  EXPECT_EQ(h.AllCells(), start);
  EXPECT_EQ(h.left(), 1u);
  EXPECT_EQ(h.right(), 2u);

  h.undo().Redo();
  EXPECT_EQ(h.AllCells(), afterFirst);
  h.undo().Redo();
  EXPECT_EQ(h.AllCells(), afterSecond);
  h.undo().Redo();  // nothing left to redo
  EXPECT_EQ(h.AllCells(), afterSecond);
  EXPECT_EQ(h.left(), 3u);
  EXPECT_EQ(h.ctrl().color->currentColor, kInk2);  // undo repaints cells only
}

TEST(UndoRedo, AReleaseThatChangesNothingAddsNoStepButEmptiesTheRedoHistory) {
  UndoHarness h;
  h.Stroke({h.Body(0, 0), h.Body(0, 5)});
  h.undo().Undo();
  ASSERT_EQ(h.right(), 1u);
  const auto undone = h.AllCells();
  // A tap beside the model, then a tap in the colour the cell already has.
  h.Tap(h.Beside());
  EXPECT_EQ(h.left(), 1u);
  EXPECT_EQ(h.right(), 0u);
  h.undo().Redo();
  EXPECT_EQ(h.AllCells(), undone);

  h.body().GetPixel(2, 2)->ChangeColor(kInk);
  h.Tap(h.Body(2, 2));
  EXPECT_EQ(h.left(), 2u);  // the direct change counts once, with this release
  h.Tap(h.Body(2, 2));
  EXPECT_EQ(h.left(), 2u);
}

TEST(UndoRedo, AChangeWithinTheToleranceIsNoStep) {
  UndoHarness h;
  h.Tap(h.Body(0, 0));
  ASSERT_EQ(h.left(), 2u);
  app::Pixel& cell = *h.body().GetPixel(6, 6);
  Color c = cell.GetColor();
  c.g += c.g > 0.5f ? -5e-6f : 5e-6f;  // squared difference 2.5e-11
  cell.ChangeColor(c);
  h.Tap(h.Beside());
  EXPECT_EQ(h.left(), 2u);
  c.g += c.g > 0.5f ? -5e-5f : 5e-5f;  // 2.5e-9: a change
  cell.ChangeColor(c);
  h.Tap(h.Beside());
  EXPECT_EQ(h.left(), 3u);

  Snapshot a{}, b{};
  a.fill(Color{});
  b = a;
  EXPECT_TRUE(app::UndoRedoController::SkinsEqual(a, b));
  b[64 * 63 + 63].a = 9e-6f;  // the last position compared, just inside
  EXPECT_TRUE(app::UndoRedoController::SkinsEqual(a, b));
  b[64 * 63 + 63].a = 1.1e-5f;  // squared 1.21e-10, just outside
  EXPECT_FALSE(app::UndoRedoController::SkinsEqual(a, b));
}

TEST(UndoRedo, AReleaseOverTheInterfaceIsRecordedWithTheNextReleaseOnTheModel) {
  UndoHarness h;
  const auto start = h.AllCells();
  h.Press(h.Body(0, 0));
  h.MoveTo(h.Blocker());
  h.Release(h.Blocker());
  EXPECT_EQ(h.left(), 1u);  // the baseline only
  h.Tap(h.Body(5, 5));
  EXPECT_EQ(h.left(), 2u);
  h.undo().Undo();  // both strokes go as one step
  EXPECT_EQ(h.AllCells(), start);
}

TEST(UndoRedo, AFirstPressOverTheInterfaceTakesNoBaseline) {
  UndoHarness h;
  h.Press(h.Blocker());
  EXPECT_EQ(h.left(), 0u);
  h.MoveTo(h.Body(1, 1));
  h.Release(h.Body(1, 1));
  ASSERT_EQ(h.left(), 1u);  // the first snapshot already holds the stroke
  h.undo().Undo();
  EXPECT_EQ(h.body().GetPixelColor(1, 1), kInk);
}

TEST(UndoRedo, HiddenFacesAreRecordedAndRestored) {
  UndoHarness h;
  app::BodyPart& cloth = h.Face("BodyCloth.front");  // hidden since start, grid built
  app::BodyPart& head = h.Face("Head.front");
  ASSERT_FALSE(cloth.gameObject().activeInHierarchy());
  h.Tap(h.Body(0, 0));  // baseline and a first step
  h.character().head->SetActive(false);
  const Color clothBefore = cloth.GetPixelColor(3, 3), headBefore = head.GetPixelColor(3, 3);
  cloth.GetPixel(3, 3)->ChangeColor(kInk2);
  head.GetPixel(3, 3)->ChangeColor(kInk2);
  h.Tap(h.Body(7, 0));
  ASSERT_EQ(h.left(), 3u);
  EXPECT_EQ(UndoHarness::InSnapshot(*h.undo().leftStack.back(), cloth, 3, 3), kInk2);
  EXPECT_EQ(UndoHarness::InSnapshot(*h.undo().leftStack.back(), head, 3, 3), kInk2);
  h.undo().Undo();
  EXPECT_EQ(cloth.GetPixelColor(3, 3), clothBefore);
  EXPECT_EQ(head.GetPixelColor(3, 3), headBefore);
  h.undo().Redo();
  EXPECT_EQ(cloth.GetPixelColor(3, 3), kInk2);
  EXPECT_EQ(head.GetPixelColor(3, 3), kInk2);
}

TEST(UndoRedo, TheDropperAndTheCameraRecordNothingAndUndoStillWorks) {
  UndoHarness h;
  const Color original = h.body().GetPixelColor(0, 0);
  h.Tap(h.Body(0, 0));
  h.undo().Undo();
  ASSERT_EQ(h.left(), 1u);
  ASSERT_EQ(h.right(), 1u);
  h.body().GetPixel(4, 4)->ChangeColor(kInk2);  // a painting tool's release would record it
  for (engine::Component* tool : {static_cast<engine::Component*>(h.ctrl().dropper),
                                  static_cast<engine::Component*>(h.ctrl().camera)}) {
    h.UseTool(tool);
    h.Stroke({h.Body(4, 4), h.Body(5, 5)});
    EXPECT_EQ(h.left(), 1u);
    EXPECT_EQ(h.right(), 1u);  // and the redo history is kept
  }
  h.UseTool(h.ctrl().dropper);
  h.undo().Redo();
  EXPECT_EQ(h.body().GetPixelColor(0, 0), kInk);
  h.undo().Undo();
  EXPECT_EQ(h.body().GetPixelColor(0, 0), original);
  EXPECT_EQ(h.left(), 1u);
  EXPECT_EQ(h.right(), 1u);
}

TEST(UndoRedo, TheBucketAndTheEraserRecordTheirSteps) {
  UndoHarness h;
  const auto start = h.AllCells();
  h.UseTool(h.ctrl().bucket);
  h.Tap(h.Body(3, 3));
  h.UseTool(h.ctrl().eraser);
  h.Tap(h.Body(3, 3));
  EXPECT_EQ(h.left(), 3u);
  EXPECT_EQ(h.body().GetPixelColor(3, 3), (Color{1, 1, 1, 1}));
  h.undo().Undo();
  EXPECT_EQ(h.body().GetPixelColor(3, 3), kInk);
  h.undo().Undo();
  EXPECT_EQ(h.AllCells(), start);
}
