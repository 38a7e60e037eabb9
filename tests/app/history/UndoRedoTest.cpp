// The undo history through real strokes: the baseline of the first press, one step per
// stroke that changed cells (begun or ended over the interface too), a stroke or click that
// changes nothing keeping the redo history, loads as steps of their own, the colour
// tolerance, hidden faces, and the tools that record nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/diagnostics/UiMapWriter.h"
#include "engine/Mesh.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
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
  // A snapshot's colour of cell (i, j) of a face: the document pixel the cell shows.
  static Color InSnapshot(const Snapshot& s, const app::BodyPart& f, int i, int j) {
    const app::SkinPoint at = f.GetPixel(i, j)->SkinPixel();
    return s[app::SkinDocument::IndexOf(at.x, at.y)];
  }
  // The raw bits of every cell's colour (AllCells order), so that -0.0 is not 0.0 and a float
  // one step away is not the same float.
  using Bits = std::vector<std::uint32_t>;
  static Bits BitsOf(const std::vector<Color>& colors) {
    Bits out(colors.size() * 4);
    std::memcpy(out.data(), colors.data(), out.size() * sizeof(std::uint32_t));
    return out;
  }
  Bits CellBits() { return BitsOf(AllCells()); }
  // The same for what a snapshot holds for each cell.
  Bits SnapshotBits(const Snapshot& s) {
    std::vector<Color> colors;
    for (app::BodyPart* bp : character().bodyParts)
      for (int i = 0; i < bp->width; ++i)
        for (int j = 0; j < bp->height; ++j) colors.push_back(InSnapshot(s, *bp, i, j));
    return BitsOf(colors);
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
  EXPECT_EQ(UndoHarness::InSnapshot(h.undo().UndoSnapshot(0), h.body(), 3, 3),
            original);  // ...after
  h.undo().Undo();      // only the baseline: nothing to undo
  EXPECT_EQ(h.body().GetPixelColor(3, 3), kInk);
  h.Release(h.Body(3, 3));
  EXPECT_EQ(h.left(), 2u);
  EXPECT_EQ(UndoHarness::InSnapshot(h.undo().UndoSnapshot(1), h.body(), 3, 3), kInk);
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
  EXPECT_EQ(h.sceneRoot().colors().current(), kInk2);  // undo repaints cells only
}

TEST(UndoRedo, AClickThatChangesNothingKeepsTheRedoHistory) {
  UndoHarness h;
  const Color original = h.body().GetPixelColor(2, 2);
  h.Stroke({h.Body(0, 0), h.Body(0, 5)});
  const auto stroked = h.AllCells();
  h.undo().Undo();
  ASSERT_EQ(h.right(), 1u);
  // A tap beside the model, then a tap in the colour the cell already has.
  h.Tap(h.Beside());
  h.Paint(original);
  h.Tap(h.Body(2, 2));
  EXPECT_EQ(h.left(), 1u);
  EXPECT_EQ(h.right(), 1u);
  h.undo().Redo();
  EXPECT_EQ(h.AllCells(), stroked);

  h.Paint(kInk);
  h.body().GetPixel(2, 2)->ChangeColor(kInk);
  h.Tap(h.Body(2, 2));
  EXPECT_EQ(h.left(), 3u);  // the direct change counts once, with this stroke
  h.Tap(h.Body(2, 2));
  EXPECT_EQ(h.left(), 3u);
  // A step that changed something does end the redo history.
  h.undo().Undo();
  h.Tap(h.Body(2, 2));
  EXPECT_EQ(h.right(), 0u);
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

TEST(UndoRedo, AStrokeEndedOverTheInterfaceIsAStepOfItsOwn) {
  UndoHarness h;
  const auto start = h.AllCells();
  h.Press(h.Body(0, 0));
  h.MoveTo(h.Blocker());
  h.Release(h.Blocker());
  EXPECT_EQ(h.left(), 2u);
  const auto first = h.AllCells();
  h.Tap(h.Body(5, 5));
  EXPECT_EQ(h.left(), 3u);
  h.undo().Undo();
  EXPECT_EQ(h.AllCells(), first);
  h.undo().Undo();
  EXPECT_EQ(h.AllCells(), start);
}

TEST(UndoRedo, AStrokeBegunOverTheInterfaceIsAStepOfItsOwn) {
  UndoHarness h;
  const Color original = h.body().GetPixelColor(1, 1);
  h.Tap(h.Body(6, 6));
  h.Press(h.Blocker());
  h.MoveTo(h.Body(1, 1));
  h.Release(h.Body(1, 1));
  ASSERT_EQ(h.left(), 3u);
  h.undo().Undo();
  EXPECT_EQ(h.body().GetPixelColor(1, 1), original);
  EXPECT_EQ(h.body().GetPixelColor(6, 6), kInk);
  // Also as the very first stroke: the baseline is the cells before it.
  UndoHarness fresh;
  fresh.Press(fresh.Blocker());
  fresh.MoveTo(fresh.Body(1, 1));
  fresh.Release(fresh.Body(1, 1));
  ASSERT_EQ(fresh.left(), 2u);
  fresh.undo().Undo();
  EXPECT_EQ(fresh.body().GetPixelColor(1, 1), original);
}

// A skin file dropped onto the window, as a user hands one over; each load is a step of its
// own, between the strokes around it.
TEST(UndoRedo, ALoadIsAStepOfItsOwn) {
  UndoHarness h;
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("undo-load-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto drop = [&](int salt) {
    engine::Image skin(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        skin.SetPixel8(x, y,
                       {static_cast<std::uint8_t>(x * 4 + salt), static_cast<std::uint8_t>(y * 4),
                        static_cast<std::uint8_t>(salt), 255});
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(engine::EncodePng(skin, png).ok());
    const auto file = dir / ("skin" + std::to_string(salt) + ".png");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    h.backend.DropFile(file.string());
    h.Frames(1);
  };
  const auto start = h.AllCells();
  drop(1);  // the very first act
  const auto loaded = h.AllCells();
  ASSERT_FALSE(loaded == start);
  EXPECT_EQ(h.left(), 2u);
  h.Tap(h.Body(0, 0));
  const auto first = h.AllCells();
  drop(2);
  const auto reloaded = h.AllCells();
  h.Paint(kInk2);
  h.Tap(h.Body(3, 3));
  ASSERT_EQ(h.left(), 5u);
  for (const auto* state : {&reloaded, &first, &loaded, &start}) {
    h.undo().Undo();
    EXPECT_EQ(h.AllCells(), *state);
  }
  h.undo().Redo();
  h.undo().Redo();
  EXPECT_EQ(h.AllCells(), first);
  std::filesystem::remove_all(dir);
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
  EXPECT_EQ(UndoHarness::InSnapshot(h.undo().UndoSnapshot(h.left() - 1), cloth, 3, 3), kInk2);
  EXPECT_EQ(UndoHarness::InSnapshot(h.undo().UndoSnapshot(h.left() - 1), head, 3, 3), kInk2);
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

TEST(UndoRedo, LongChainsOfUndoAndRedoGiveBackTheCellsBitForBit) {
  // Every step also carries changes the history does not record by themselves (a float one
  // step away, the sign of a zero) and changes on hidden faces; every one of them has to come
  // back exactly, however far and in whatever strides the history is walked.
  UndoHarness h;
  app::BodyPart& cloth = h.Face("BodyCloth.front");  // hidden since start
  app::BodyPart& head = h.Face("Head.front");
  h.Tap(h.Beside());  // the baseline
  ASSERT_EQ(h.left(), 1u);
  std::vector<UndoHarness::Bits> states{h.CellBits()};
  constexpr int kSteps = 30;
  for (int k = 0; k < kSteps; ++k) {
    if (k == 10) h.character().head->SetActive(false);
    app::Pixel& near = *h.body().GetPixel(k % 8, (k * 5) % 12);
    Color c = near.GetColor();
    c.g = std::nextafter(c.g, 2.0f);
    near.ChangeColor(c);
    cloth.GetPixel(7, 11)->ChangeColor({k % 2 ? -0.0f : 0.0f, 0.5f, 0.5f, 1.0f});
    if (k % 3 == 2) {
      const float v = static_cast<float>(k) / kSteps;
      cloth.GetPixel(k % 8, (k * 7) % 12)->ChangeColor({v, 0.3f, 0.6f, 1.0f});
      head.GetPixel(k % 8, (k * 3) % 8)->ChangeColor({0.6f, v, 0.3f, 1.0f});
      h.Tap(h.Beside());
    } else {
      h.Paint({0.1f + 0.02f * static_cast<float>(k), 0.5f, 0.3f, 1.0f});
      h.Tap(h.Body((k * 3) % 8, (k * 7) % 12));
    }
    ASSERT_EQ(h.left(), static_cast<std::size_t>(k) + 2) << "step " << k;
    states.push_back(h.CellBits());
  }

  for (int k = kSteps; k-- > 0;) {
    h.undo().Undo();
    ASSERT_TRUE(h.CellBits() == states[static_cast<std::size_t>(k)]) << "undo to " << k;
  }
  h.undo().Undo();
  EXPECT_TRUE(h.CellBits() == states[0]);
  for (int k = 1; k <= kSteps; ++k) {
    h.undo().Redo();
    ASSERT_TRUE(h.CellBits() == states[static_cast<std::size_t>(k)]) << "redo to " << k;
  }
  h.undo().Redo();
  EXPECT_TRUE(h.CellBits() == states[kSteps]);

  int at = kSteps;
  for (int stride : {-7, 3, -12, 5, -1, 11, -20, 1}) {
    for (int n = 0; n < std::abs(stride); ++n) stride < 0 ? h.undo().Undo() : h.undo().Redo();
    at += stride;
    ASSERT_TRUE(h.CellBits() == states[static_cast<std::size_t>(at)]) << "at " << at;
    EXPECT_EQ(h.left(), static_cast<std::size_t>(at) + 1);
    EXPECT_EQ(h.right(), static_cast<std::size_t>(kSteps - at));
  }
  // Each entry of both histories, rebuilt whole, is the step it was recorded as.
  for (std::size_t k = 0; k < h.left(); ++k)
    EXPECT_TRUE(h.SnapshotBits(h.undo().UndoSnapshot(k)) == states[k]) << "undo entry " << k;
  for (std::size_t k = 0; k < h.right(); ++k)
    EXPECT_TRUE(h.SnapshotBits(h.undo().RedoSnapshot(k)) == states[kSteps - k])
        << "redo entry " << k;
}

TEST(UndoRedo, AStepRecordedAfterUndoReplacesTheRedoHistoryAndTheChainHolds) {
  UndoHarness h;
  h.Tap(h.Beside());
  const auto base = h.CellBits();
  h.Tap(h.Body(0, 0));
  const auto first = h.CellBits();
  h.Paint(kInk2);
  h.Stroke({h.Body(1, 1), h.Body(1, 6)});
  h.undo().Undo();
  ASSERT_TRUE(h.CellBits() == first);

  h.Stroke({h.Body(5, 0), h.Body(5, 9)});  // recorded on top of the undone state
  const auto third = h.CellBits();
  ASSERT_EQ(h.left(), 3u);
  EXPECT_EQ(h.right(), 0u);
  h.undo().Redo();  // the undone stroke is gone for good
  EXPECT_TRUE(h.CellBits() == third);
  h.undo().Undo();
  EXPECT_TRUE(h.CellBits() == first);
  h.undo().Undo();
  EXPECT_TRUE(h.CellBits() == base);
  h.undo().Redo();
  h.undo().Redo();
  EXPECT_TRUE(h.CellBits() == third);

  // Down to the baseline and a new step right on it.
  h.undo().Undo();
  h.undo().Undo();
  h.Paint(kInk);
  h.Tap(h.Body(7, 11));
  const auto fourth = h.CellBits();
  ASSERT_EQ(h.left(), 2u);
  h.undo().Undo();
  EXPECT_TRUE(h.CellBits() == base);
  h.undo().Redo();
  EXPECT_TRUE(h.CellBits() == fourth);
}

// A snapshot is the document's pixels, in file space: a cell of a face whose rows run opposite
// to the skin's (the bottoms) is recorded at the file pixel it shows, and Undo puts it back
// there, on the cell and in the file written out.
TEST(UndoRedo, ASnapshotHoldsTheDocumentWhereTheFileHasIt) {
  UndoHarness h;
  app::BodyPart& bottom = h.Face("Head.bottom");
  ASSERT_TRUE(bottom.reversedPixel);
  h.Tap(h.Beside());  // the baseline
  const Color before = bottom.GetPixelColor(2, 0);
  {
    const app::HistoryStep step(h.sceneRoot());
    bottom.GetPixel(2, 0)->ChangeColor(kInk2);
  }
  ASSERT_EQ(h.left(), 2u);
  // Cell row 0 of a reversed face shows the rectangle's top row in skin space: file row
  // 63 - (skinY + height - 1).
  const int x = bottom.skinX + 2, y = 63 - (bottom.skinY + bottom.height - 1);
  const Snapshot newest = h.undo().UndoSnapshot(1);
  EXPECT_EQ(newest[app::SkinDocument::IndexOf(x, y)], kInk2);
  EXPECT_EQ(h.character().document().Get(x, y), kInk2);
  EXPECT_EQ(h.character().CellAt(x, y), bottom.GetPixel(2, 0));
  h.undo().Undo();
  EXPECT_EQ(bottom.GetPixelColor(2, 0), before);
  EXPECT_EQ(bottom.GetPixel(2, 0)->myMesh->colors()[0], before);
  EXPECT_EQ(h.character().SkinImage().GetPixel8(x, 63 - y), engine::ToRgba8(before));
  h.undo().Redo();
  EXPECT_EQ(bottom.GetPixel(2, 0)->myMesh->colors()[0], kInk2);
}

// The UI map carries what the history holds, so that a memory soak can tell its growth from
// any other; it follows every step, undone ones included.
TEST(UndoRedo, TheUiMapSaysWhatTheHistoryHolds) {
  UndoHarness h;
  const auto inMap = [&] {
    return app::UiMapWriter::Build(h.world)["historyBytes"].get<std::size_t>();
  };
  EXPECT_EQ(inMap(), h.undo().HistoryBytes());
  h.Stroke({h.Body(0, 0), h.Body(0, 5)});
  const std::size_t afterOne = inMap();
  EXPECT_GT(afterOne, 0u);
  EXPECT_EQ(afterOne, h.undo().HistoryBytes());
  h.Paint(kInk2);
  h.Stroke({h.Body(1, 0), h.Body(1, 7)});
  EXPECT_GT(inMap(), afterOne);
  h.undo().Undo();
  EXPECT_EQ(inMap(), h.undo().HistoryBytes());
}
