// Taps shorter than a frame (the press and the release arrive between the same two frames, as
// a touch screen's tap or a one-event click does): each of the four cell tools acts exactly as
// in a held frame, the undo history records the tap as one step, two such taps in one frame
// stay two taps, and a toolbar button still takes a one-event click.
#include <gtest/gtest.h>

#include "app/screens/toolbar/CircleButton.h"
#include "support/ToolTestHarness.h"

using engine::Color;
using testing_app::kInk;
using testing_app::ToolHarness;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPicked{0.3f, 0.2f, 0.1f, 1.0f};

struct QuickTapHarness : ToolHarness {
  // Press and release queued for one and the same frame, which is then run.
  void QuickTap(glm::vec2 p) {
    backend.PointerMove(p);
    backend.PointerDown(p);
    backend.PointerUp(p);
    Frames(1);
  }
  app::BodyPart& body() { return Face("Body.front"); }
};

TEST(QuickTap, EachCellToolActsInThePressFrameAsInAHeldFrame) {
  struct Case {
    const char* name;
    engine::Component* (*tool)(app::RootController&);
    bool (*acted)(QuickTapHarness&);
  };
  const Case cases[] = {
      {"pencil", [](app::RootController& c) -> engine::Component* { return c.pencil; },
       [](QuickTapHarness& h) {
         return h.CountOf(kInk) == 1u && h.body().GetPixelColor(2, 2) == kInk;
       }},
      {"bucket", [](app::RootController& c) -> engine::Component* { return c.bucket; },
       [](QuickTapHarness& h) { return h.CountOf(kInk) == 96u; }},  // the face, no other
      {"eraser", [](app::RootController& c) -> engine::Component* { return c.eraser; },
       [](QuickTapHarness& h) { return h.body().GetPixelColor(2, 2) == kWhite; }},
      {"dropper", [](app::RootController& c) -> engine::Component* { return c.dropper; },
       [](QuickTapHarness& h) { return h.sceneRoot().colors().current() == kPicked; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuickTapHarness h;
    h.UseTool(c.tool(h.ctrl()));
    h.Paint(kInk);
    h.body().GetPixel(2, 2)->ChangeColor(kPicked);
    const glm::vec2 p = h.At(h.body(), 2, 2);
    h.QuickTap(p);
    EXPECT_TRUE(c.acted(h)) << "in the frame of the press";
    EXPECT_TRUE(h.world.input().GetMouseButton());
    h.Frames(1);  // the release
    EXPECT_TRUE(h.world.input().GetMouseButtonUp());
    EXPECT_EQ(h.world.input().pointerPosition(), p);
    EXPECT_TRUE(c.acted(h)) << "and nothing more at the release";
    h.Frames(2);
    EXPECT_TRUE(c.acted(h));
  }
}

TEST(QuickTap, APencilTapIsOneUndoStepTakenBackAndRedone) {
  QuickTapHarness h;
  h.UseTool(h.ctrl().pencil);
  h.Paint(kInk);
  const Color before = h.body().GetPixelColor(4, 7);
  app::UndoRedoController& history = *h.ctrl().undoRedo;
  h.QuickTap(h.At(h.body(), 4, 7));
  ASSERT_EQ(history.leftStack.size(), 1u) << "the baseline, at the press";
  EXPECT_EQ(h.body().GetPixelColor(4, 7), kInk);
  h.Frames(1);
  EXPECT_EQ(history.leftStack.size(), 2u) << "the step, at the release";
  EXPECT_EQ(h.LastPainted(), nullptr) << "the release ended the stroke";

  history.Undo();
  EXPECT_EQ(h.body().GetPixelColor(4, 7), before);
  EXPECT_EQ(h.CountOf(kInk), 0u);
  history.Redo();
  EXPECT_EQ(h.body().GetPixelColor(4, 7), kInk);
  EXPECT_EQ(h.CountOf(kInk), 1u);
}

TEST(QuickTap, TwoPencilTapsInOneFrameAreTwoTapsAndTwoSteps) {
  QuickTapHarness h;
  h.UseTool(h.ctrl().pencil);
  h.Paint(kInk);
  const glm::vec2 a = h.At(h.body(), 1, 1), b = h.At(h.body(), 6, 9);
  h.backend.PointerMove(a);
  h.backend.PointerDown(a);
  h.backend.PointerUp(a);
  h.backend.PointerMove(b);
  h.backend.PointerDown(b);
  h.backend.PointerUp(b);
  h.Frames(4);  // press, release, press, release
  EXPECT_EQ(h.CellsOf(h.body(), kInk), (std::vector<testing_app::Cell>{{1, 1}, {6, 9}}))
      << "both cells, and no run between them";
  app::UndoRedoController& history = *h.ctrl().undoRedo;
  EXPECT_EQ(history.leftStack.size(), 3u);
  history.Undo();
  EXPECT_EQ(h.CellsOf(h.body(), kInk), (std::vector<testing_app::Cell>{{1, 1}}));
}

TEST(QuickTap, AToolbarButtonTakesAOneEventClick) {
  QuickTapHarness h;
  app::MasterCanvas& toolbar = *h.sceneRoot().view->masterCanvas;
  const engine::ui::Rect r =
      engine::ui::ScreenRectOf(toolbar.Button(app::CommandId::Bucket)->gameObject());
  h.QuickTap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  h.Frames(1);
  EXPECT_TRUE(h.ctrl().bucket->gameObject().activeSelf());
  EXPECT_FALSE(h.ctrl().camera->gameObject().activeSelf());
  EXPECT_TRUE(h.CellsOf(h.body(), kInk).empty());
}

}  // namespace
