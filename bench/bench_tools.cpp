// The editing tools and the undo history on the whole headless editor: one frame of a pencil
// stroke over the longest run a face allows, one snapshot with its comparison (as a release
// frame, recording or not), Undo and Redo, a whole-skin colour replace, and the memory that
// long sessions of taps, short strokes and bucket fills hold in the history.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/editor/EditorScene.h"
#include "app/history/UndoRedoController.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/screens/colors/ColorController.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/tools/CameraController.h"
#include "app/tools/PaintTool.h"
#include "app/tools/RunStroke.h"
#include "app/tools/ToolBox.h"
#include "app/tools/TextureView.h"
#include "app/tools/ToolPointer.h"
#include "app/visibility/ClothingController.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Camera.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/image/Resources.h"
#include "engine/ui/EventSystem.h"
#include "platform/MemorySettings.h"
#include "platform/fake/FakeAudio.h"
#include "support/AppHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

// The editor as the app runs it (interface event system on), welcome panel gone, pencil on.
struct Editor : testing_app::AppHarness {
  Editor() {
    Frame();
    if (app::MasterCanvas* toolbar = view().masterCanvas) toolbar->WelcomePanelClickedDelegate();
    ctrl().camera->gameObject().SetActive(false);
    ctrl().pencil->gameObject().SetActive(true);
    for (int k = 0; k < 3; ++k) Frame();
  }
  void Frame() { runner->Step(options); }
  app::RootController& ctrl() { return *world.FindObjectOfType<app::Scene>()->controller; }
  app::RootView& view() { return *world.FindObjectOfType<app::Scene>()->view; }
  app::BodyPart& Face(const std::string& name) {
    for (app::BodyPart* bp : view().character->bodyParts)
      if (bp->gameObject().name() == name) return *bp;
    std::fprintf(stderr, "no face %s\n", name.c_str());
    std::abort();
  }
  glm::vec2 ScreenOf(const app::Pixel& cell) {
    const glm::vec3 s = world.mainCamera()->WorldToScreenPoint(cell.transform().position());
    return {s.x, s.y};
  }
  // A baseline and two recorded steps: a tap in the default colour, then one in red.
  void TwoSteps() {
    app::BodyPart& body = Face("Body.front");
    Tap(ScreenOf(*body.GetPixel(3, 3)));
    sceneRoot().colors().Set({0.9f, 0.1f, 0.2f, 1.0f});
    Tap(ScreenOf(*body.GetPixel(5, 8)));
  }
  void Tap(glm::vec2 p) {
    backend.PointerDown(p);
    Frame();
    backend.PointerUp(p);
    Frame();
  }
};

// Times each iteration on its own and reports the median as a counter, in microseconds.
class PerIteration {
 public:
  explicit PerIteration(benchmark::State& state) : state_(state) {}
  template <class F>
  void Time(F&& f) {
    const auto t0 = Clock::now();
    f();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state_.SetIterationTime(s);
    samples_.push_back(s);
  }
  ~PerIteration() {
    if (samples_.empty()) return;
    std::nth_element(samples_.begin(), samples_.begin() + samples_.size() / 2, samples_.end());
    state_.counters["median_us"] = samples_[samples_.size() / 2] * 1e6;
  }

 private:
  benchmark::State& state_;
  std::vector<double> samples_;
};

// One held frame of a stroke whose pointer jumps between the two far corners of the body's
// front (8 x 12 cells): every frame paints the 11-step run across the face and its end cell.
void BM_PencilStrokeFrame(benchmark::State& state) {
  Editor e;
  // 1: with the 2D view open beside the model (the model framed in the rest).
  if (state.range(0) == 1) {
    e.ctrl().textureView->Toggle();
    e.Frame();
  }
  app::BodyPart& body = e.Face("Body.front");
  const glm::vec2 corners[2] = {e.ScreenOf(*body.GetPixel(0, 0)),
                                e.ScreenOf(*body.GetPixel(7, 11))};
  e.backend.PointerDown(corners[0]);
  e.Frame();
  int k = 1;
  std::size_t painted = 0;
  {
    PerIteration timer(state);
    for (auto _ : state) {
      e.backend.PointerMove(corners[k ^= 1]);
      timer.Time([&] { e.Frame(); });
      painted += static_cast<app::RunStroke&>(e.ctrl().pencil->stroke()).lastPixelPainted ==
                 body.GetPixel(k ? 7 : 0, k ? 11 : 0);
    }
  }
  state.counters["hitRate"] =
      static_cast<double>(painted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PencilStrokeFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same stroke frame in the 2D view (open beside the model, the model framed in the rest):
// the pointer jumps between the squares of the body front's two far corners, so every frame
// paints the same run and end cell through the view's pixel-to-cell map, and the view's image
// follows in the changed rect. Beside BM_PencilStrokeFrame: no costlier than on the model.
void BM_PencilStrokeFrameInFlatView(benchmark::State& state) {
  Editor e;
  app::TextureView& view = *e.ctrl().textureView;
  view.Toggle();
  e.Frame();
  if (!view.shown()) {
    state.SkipWithError("the 2D view does not fit");
    return;
  }
  app::BodyPart& body = e.Face("Body.front");
  const auto square = [&view](const app::Pixel& cell) {
    const app::SkinPoint p = cell.SkinPixel();
    return view.origin() + (glm::vec2(p.x, p.y) + 0.5f) * static_cast<float>(view.scale());
  };
  const glm::vec2 corners[2] = {square(*body.GetPixel(0, 0)), square(*body.GetPixel(7, 11))};
  e.backend.PointerDown(corners[0]);
  e.Frame();
  int k = 1;
  std::size_t painted = 0;
  {
    PerIteration timer(state);
    for (auto _ : state) {
      e.backend.PointerMove(corners[k ^= 1]);
      timer.Time([&] { e.Frame(); });
      painted += static_cast<app::RunStroke&>(e.ctrl().pencil->stroke()).lastPixelPainted ==
                 body.GetPixel(k ? 7 : 0, k ? 11 : 0);
    }
  }
  state.counters["hitRate"] =
      static_cast<double>(painted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PencilStrokeFrameInFlatView)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frame on the right arm's front, corner to corner (the 11-step run and its end
// cell), with mirror painting off (arg 1 = 0) or on (1), which paints the left arm's front as
// well; arg 0: the arm shape, classic (0) or slim (1). The difference of the two is what the
// mirror costs the loop.
void BM_MirroredStrokeFrame(benchmark::State& state) {
  Editor e;
  e.view().character->SetArmShape(state.range(0) ? app::ArmShape::Slim : app::ArmShape::Classic);
  e.ctrl().tools->SetMirror(state.range(1) != 0);
  e.Frame();
  app::BodyPart& arm = e.Face("RightArm.front");
  app::BodyPart& other = e.Face("LeftArm.front");
  const int w = arm.width;
  const glm::vec2 corners[2] = {e.ScreenOf(*arm.GetPixel(0, 0)),
                                e.ScreenOf(*arm.GetPixel(w - 1, 11))};
  const app::Color inks[2] = {{0.9f, 0.1f, 0.2f, 1.0f}, {0.1f, 0.2f, 0.9f, 1.0f}};
  e.backend.PointerDown(corners[0]);
  e.Frame();
  int k = 1;
  std::size_t mirrored = 0;
  {
    PerIteration timer(state);
    for (auto _ : state) {
      // Another colour each frame, so every frame changes every cell of the run.
      e.sceneRoot().colors().Set(inks[k]);
      e.backend.PointerMove(corners[k ^= 1]);
      timer.Time([&] { e.Frame(); });
      mirrored += other.GetPixelColor(k ? 0 : w - 1, k ? 11 : 0) == inks[k ^ 1];
    }
  }
  state.counters["mirrorRate"] =
      static_cast<double>(mirrored) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MirroredStrokeFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"slim", "mirror"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A one-cell paint from the press to the model's vertices: the frame of a pencil tap's press
// on a cell of the body's front that shows another colour (put back untimed beforehand, with
// its own frame), so each press paints one cell; the release frame is not timed.
void BM_OneCellPaintPressFrame(benchmark::State& state) {
  Editor e;
  app::Pixel& cell = *e.Face("Body.front").GetPixel(4, 6);
  const glm::vec2 p = e.ScreenOf(cell);
  e.Tap(p);  // the history's baseline
  const app::Color painted = cell.GetColor();
  std::size_t hits = 0;
  {
    PerIteration timer(state);
    for (auto _ : state) {
      cell.ChangeColor({0.1f, 0.2f, 0.9f, 1.0f});
      e.Frame();
      e.backend.PointerDown(p);
      timer.Time([&] { e.Frame(); });
      hits += cell.GetColor() == painted;
      e.backend.PointerUp(p);
      e.Frame();
    }
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneCellPaintPressFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frame with the pointer resting beside the model and no button: the part of the
// frames below that is not the tools' or the history's work.
void BM_IdleFrame(benchmark::State& state) {
  Editor e;
  e.backend.PointerMove({200, 360});
  e.Frame();
  PerIteration timer(state);
  for (auto _ : state) timer.Time([&] { e.Frame(); });
}
BENCHMARK(BM_IdleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The pointer-over-interface test that every tool and the undo controller make, with the
// whole toolbar on screen and the pointer beside the model (so every widget is tried).
void BM_PointerOverInterface(benchmark::State& state) {
  Editor e;
  e.backend.PointerMove({200, 360});
  e.Frame();
  bool over = false;
  for (auto _ : state) benchmark::DoNotOptimize(over = app::PointerOverInterface(e.world));
  if (over) state.SkipWithError("the point is over the interface");
}
BENCHMARK(BM_PointerOverInterface)->Unit(benchmark::kMicrosecond);

// The release frame of a tap beside the model (pressed in the frame before): the undo
// controller takes a snapshot of every cell and compares it with the last one, all 4,096
// positions as nothing changed, and drops it. The same frame with the undo controller
// switched off is the part that is not the history's, so the difference of the two is the
// snapshot and its comparison. (Press and release go in frames of their own: a release in the
// frame of its press waits for the next frame.)
void ReleaseFrameBench(benchmark::State& state, bool history) {
  Editor e;
  app::BodyPart& body = e.Face("Body.front");
  e.Tap(e.ScreenOf(*body.GetPixel(3, 3)));  // baseline and one step
  e.ctrl().undoRedo->SetEnabled(history);
  const glm::vec2 beside{200, 360};
  const std::size_t steps = e.ctrl().undoRedo->leftStack.size();
  {
    PerIteration timer(state);
    for (auto _ : state) {
      e.backend.PointerDown(beside);
      e.Frame();
      e.backend.PointerUp(beside);
      timer.Time([&] { e.Frame(); });
    }
  }
  if (e.ctrl().undoRedo->leftStack.size() != steps) state.SkipWithError("a step was recorded");
}
void BM_ReleaseFrameSnapshot(benchmark::State& state) { ReleaseFrameBench(state, true); }
void BM_ReleaseFrameNoHistory(benchmark::State& state) { ReleaseFrameBench(state, false); }
BENCHMARK(BM_ReleaseFrameSnapshot)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseFrameNoHistory)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Undo or Redo on their own: every cell of every face repainted from a snapshot. The step
// undone and redone is either a one-cell tap or a change of every cell of the model to a
// colour of its own (as loading another skin and painting makes it), the largest difference
// the history turns round.
void UndoRedoBench(benchmark::State& state, bool timeUndo, bool wholeSkin) {
  Editor e;
  e.TwoSteps();
  if (wholeSkin) {
    int n = 0;
    for (app::BodyPart* bp : e.view().character->bodyParts)
      for (app::Pixel* cell : bp->pixels) {
        const float v = static_cast<float>(++n % 251) / 251.0f;
        cell->ChangeColor({v, 1.0f - v, 0.5f, 1.0f});
      }
    e.Tap({200, 360});
  }
  app::UndoRedoController& undo = *e.ctrl().undoRedo;
  if (undo.leftStack.size() != (wholeSkin ? 4u : 3u)) state.SkipWithError("steps missing");
  PerIteration timer(state);
  for (auto _ : state) {
    if (timeUndo) {
      timer.Time([&] { undo.Undo(); });
      undo.Redo();
    } else {
      undo.Undo();
      timer.Time([&] { undo.Redo(); });
    }
  }
}
void BM_Undo(benchmark::State& state) { UndoRedoBench(state, true, false); }
void BM_Redo(benchmark::State& state) { UndoRedoBench(state, false, false); }
void BM_UndoWholeSkin(benchmark::State& state) { UndoRedoBench(state, true, true); }
void BM_RedoWholeSkin(benchmark::State& state) { UndoRedoBench(state, false, true); }
BENCHMARK(BM_Undo)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redo)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoWholeSkin)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedoWholeSkin)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame drawn right after an Undo: every cell's colours were set, so the renderer takes
// the whole model again.
void BM_FrameAfterUndo(benchmark::State& state) {
  Editor e;
  e.TwoSteps();
  app::UndoRedoController& undo = *e.ctrl().undoRedo;
  PerIteration timer(state);
  bool undone = false;
  for (auto _ : state) {
    (undone = !undone) ? undo.Undo() : undo.Redo();
    timer.Time([&] { e.Frame(); });
  }
}
BENCHMARK(BM_FrameAfterUndo)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bucket's replace over the whole skin: every cell of both layers (clothing shown) holds
// one colour, and each timed frame is a press on the body's front that repaints them all in
// the other of two colours (the release frame, with its undo step, untimed). `timeRelease`
// times the release frame instead: what the undo step costs apart from the replace.
void ReplaceBench(benchmark::State& state, bool timeRelease) {
  Editor e;
  e.ctrl().clothing->ToggleClothing();
  e.ctrl().tools->Select("bucket");
  *e.ctrl().tools->FindTool("bucket")->mode() = 2;  // replace
  const app::Color colours[2] = {{0.2f, 0.4f, 0.6f, 1.0f}, {0.7f, 0.3f, 0.1f, 1.0f}};
  std::size_t cells = 0;
  for (app::BodyPart* bp : e.view().character->bodyParts)
    for (app::Pixel* p : bp->pixels) {
      p->ChangeColor(colours[0]);
      ++cells;
    }
  for (int k = 0; k < 2; ++k) e.Frame();
  const glm::vec2 p = e.ScreenOf(*e.Face("BodyCloth.front").GetPixel(4, 6));
  int k = 0;
  std::size_t replaced = 0;
  {
    PerIteration timer(state);
    for (auto _ : state) {
      e.sceneRoot().colors().Set(colours[k ^= 1]);
      e.backend.PointerDown(p);
      if (timeRelease)
        e.Frame();
      else
        timer.Time([&] { e.Frame(); });
      e.backend.PointerUp(p);
      if (timeRelease)
        timer.Time([&] { e.Frame(); });
      else
        e.Frame();
      replaced += e.Face("Head.front").GetPixelColor(0, 0) == colours[k];
    }
  }
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["replacedRate"] =
      static_cast<double>(replaced) / static_cast<double>(state.iterations());
}
void BM_WholeSkinReplacePressFrame(benchmark::State& state) { ReplaceBench(state, false); }
void BM_WholeSkinReplaceReleaseFrame(benchmark::State& state) { ReplaceBench(state, true); }
BENCHMARK(BM_WholeSkinReplacePressFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeSkinReplaceReleaseFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bytes the undo history holds: what its snapshot store counts.
double HistoryBytes(const app::UndoRedoController& undo) {
  return static_cast<double>(undo.HistoryBytes());
}

void ReportHistory(benchmark::State& state, const app::UndoRedoController& undo, int steps) {
  const double bytes = HistoryBytes(undo);
  state.counters["snapshots"] = static_cast<double>(undo.leftStack.size());
  state.counters["historyMiB"] = bytes / (1024.0 * 1024.0);
  state.counters["bytesPerStroke"] = bytes / steps;
  if (undo.leftStack.size() != static_cast<std::size_t>(steps) + 1)
    state.SkipWithError("not every stroke was recorded");
}

// A release frame that records a step: the pointer went down on a cell in the frame before
// (painting it in the other of two colours), and this frame's snapshot differs from the last.
// Again the same frame with the undo controller off is the part that is not the history's.
void RecordingFrameBench(benchmark::State& state, bool history) {
  Editor e;
  const glm::vec2 p = e.ScreenOf(*e.Face("Body.front").GetPixel(4, 6));
  app::UndoRedoController& undo = *e.ctrl().undoRedo;
  e.Tap(p);  // the baseline and one step
  undo.SetEnabled(history);
  bool red = false;
  {
    PerIteration timer(state);
    for (auto _ : state) {
      e.sceneRoot().colors().Set((red = !red) ? app::Color{0.9f, 0.1f, 0.2f, 1.0f}
                                              : app::Color{0.1f, 0.2f, 0.9f, 1.0f});
      e.backend.PointerDown(p);
      e.Frame();
      const std::size_t expected = undo.leftStack.size() + (history ? 1 : 0);
      e.backend.PointerUp(p);
      timer.Time([&] { e.Frame(); });
      if (undo.leftStack.size() != expected) state.SkipWithError("unexpected history");
    }
  }
}
void BM_ReleaseFrameRecording(benchmark::State& state) { RecordingFrameBench(state, true); }
void BM_ReleaseFrameRecordingNoHistory(benchmark::State& state) {
  RecordingFrameBench(state, false);
}
BENCHMARK(BM_ReleaseFrameRecording)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseFrameRecordingNoHistory)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What a session of 1,000 strokes, each a change, leaves in the history: 1,000 one-cell
// pencil taps in alternating colours, plus the baseline.
void BM_SessionMemory1000Strokes(benchmark::State& state) {
  for (auto _ : state) {
    Editor e;
    app::BodyPart& body = e.Face("Body.front");
    const glm::vec2 p = e.ScreenOf(*body.GetPixel(4, 6));
    for (int k = 0; k < 1000; ++k) {
      e.sceneRoot().colors().Set(k % 2 ? app::Color{0.9f, 0.1f, 0.2f, 1.0f}
                                       : app::Color{0.1f, 0.2f, 0.9f, 1.0f});
      e.Tap(p);
    }
    ReportHistory(state, *e.ctrl().undoRedo, 1000);
  }
}
BENCHMARK(BM_SessionMemory1000Strokes)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1,000 short pencil strokes (three to six cells, dragged down a column) spread over the front
// of the head and the body, in three colours so each one records.
void BM_SessionMemory1000ShortStrokes(benchmark::State& state) {
  const app::Color inks[3] = {
      {0.9f, 0.1f, 0.2f, 1.0f}, {0.1f, 0.2f, 0.9f, 1.0f}, {0.2f, 0.8f, 0.3f, 1.0f}};
  for (auto _ : state) {
    Editor e;
    app::BodyPart* faces[2] = {&e.Face("Head.front"), &e.Face("Body.front")};
    for (int k = 0; k < 1000; ++k) {
      app::BodyPart& f = *faces[k % 2];
      const int i = (k / 2) % f.width, j0 = (k / 3) % (f.height - 5), j1 = j0 + 2 + k % 4;
      e.sceneRoot().colors().Set(inks[k % 3]);
      e.backend.PointerDown(e.ScreenOf(*f.GetPixel(i, j0)));
      e.Frame();
      e.backend.PointerMove(e.ScreenOf(*f.GetPixel(i, j1)));
      e.Frame();
      e.backend.PointerUp(e.ScreenOf(*f.GetPixel(i, j1)));
      e.Frame();
    }
    ReportHistory(state, *e.ctrl().undoRedo, 1000);
  }
}
BENCHMARK(BM_SessionMemory1000ShortStrokes)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1,000 bucket fills of the body's front (8 x 12 cells) in alternating colours.
void BM_SessionMemory1000BucketFills(benchmark::State& state) {
  for (auto _ : state) {
    Editor e;
    e.ctrl().pencil->gameObject().SetActive(false);
    e.ctrl().bucket->gameObject().SetActive(true);
    e.Frame();
    const glm::vec2 p = e.ScreenOf(*e.Face("Body.front").GetPixel(4, 6));
    for (int k = 0; k < 1000; ++k) {
      e.sceneRoot().colors().Set(k % 2 ? app::Color{0.9f, 0.1f, 0.2f, 1.0f}
                                       : app::Color{0.1f, 0.2f, 0.9f, 1.0f});
      e.Tap(p);
    }
    ReportHistory(state, *e.ctrl().undoRedo, 1000);
  }
}
BENCHMARK(BM_SessionMemory1000BucketFills)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
