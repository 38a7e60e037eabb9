// The editor draws only what changed: headless, paced as the app is, after the welcome panel.
// An untouched editor draws and presents nothing however many frames its per-frame work runs,
// and each edit draws exactly one frame (only the model's rectangle when only the model
// changed).
#include <gtest/gtest.h>

#include <functional>

#include "engine/Runner.h"
#include "support/ToolTestHarness.h"

namespace testing_app {
namespace {

struct EditorRedraw : ToolHarness {
  EditorRedraw() {
    options.maxFps = 60.0;
    backend.idleWaitLimit = 0.0;  // every wait ends at once, as if an event came
    Settle();
  }
  void Settle() {
    for (int k = 0; k < 30 && runner->live(); ++k) Frames(1);
    EXPECT_FALSE(runner->live());
  }
  // Frames drawn while `act` runs and the editor settles again, and why the last one was.
  std::int64_t DrawnBy(const std::function<void()>& act, unsigned* why = nullptr) {
    const std::int64_t before = runner->framesDrawn();
    unsigned last = engine::kNoChange;
    options.afterFrame = [&](std::int64_t) {
      if (runner->lastChanges() != engine::kNoChange) last = runner->lastChanges();
    };
    act();
    Settle();
    options.afterFrame = nullptr;
    if (why) *why = last;
    return runner->framesDrawn() - before;
  }
};

TEST(EditorRedrawTest, AnUntouchedEditorDrawsNothing) {
  EditorRedraw h;
  const std::size_t presents = h.backend.presents;
  EXPECT_EQ(h.DrawnBy([&] { h.Frames(300); }), 0);
  EXPECT_EQ(h.backend.presents, presents);
  EXPECT_EQ(h.backend.recorder().frameDrawCalls, 0u);
}

TEST(EditorRedrawTest, EachEditDrawsOneFrame) {
  EditorRedraw h;
  unsigned why = 0;
  h.UseTool(h.ctrl().pencil);
  h.Paint(kInk);
  h.Frames(1);  // draws the colour button's new tint, which no input made live
  h.Settle();
  const glm::vec2 cell = h.At(h.Face("Head.front"), 3, 3);
  EXPECT_EQ(h.DrawnBy([&] { h.Tap(cell); }, &why), 1) << "a tap that paints a cell";
  EXPECT_NE(why & engine::kRegionOnly, 0u) << "only the model changed";
  EXPECT_EQ(h.DrawnBy([&] { h.Tap(cell); }), 0) << "the same cell, the same colour";

  h.UseTool(h.ctrl().camera);
  h.MoveTo(h.Beside());  // off the model, so the pencil below has no cell to outline
  h.Settle();
  EXPECT_EQ(h.DrawnBy(
                [&] {
                  h.backend.KeyPress(engine::Key::Equals);
                  h.Frames(1);
                  h.backend.KeyRelease(engine::Key::Equals);
                },
                &why),
            1)
      << "a zoom step by key";
  EXPECT_NE(why & engine::kCameraMoved, 0u);

  EXPECT_EQ(h.DrawnBy(
                [&] {
                  h.backend.KeyPress(engine::Key::P);
                  h.Frames(1);
                  h.backend.KeyRelease(engine::Key::P);
                },
                &why),
            1)
      << "the pencil chosen by key: its button shows it";
  EXPECT_NE(why & engine::kInterfaceChanged, 0u);
  // Only the rings' rects changed: drawn in their rectangle.
  EXPECT_NE(why & engine::kRegionOnly, 0u);
}

TEST(EditorRedrawTest, TheHoverOutlineDrawsWhenItsCellChangesOnly) {
  EditorRedraw h;
  h.UseTool(h.ctrl().pencil);
  h.MoveTo(h.Beside());
  h.Settle();
  app::BodyPart& face = h.Face("Head.front");
  const glm::vec2 cell = h.At(face, 3, 3);
  unsigned why = 0;
  EXPECT_EQ(h.DrawnBy([&] { h.MoveTo(cell); }, &why), 1) << "onto a cell";
  EXPECT_NE(why & engine::kRegionOnly, 0u) << "only the model's rectangle";
  EXPECT_EQ(h.DrawnBy([&] { h.MoveTo(cell + glm::vec2(1, 1)); }), 0) << "within the same cell";
  EXPECT_EQ(h.DrawnBy([&] { h.Frames(300); }), 0) << "a still pointer";
  EXPECT_EQ(h.DrawnBy([&] { h.MoveTo(h.At(face, 4, 3)); }), 1) << "onto the next cell";
  EXPECT_EQ(h.DrawnBy([&] { h.MoveTo(h.Beside()); }), 1) << "off the model";
}

}  // namespace
}  // namespace testing_app
