// The editing tools and the undo history on the whole headless editor: one frame of a pencil
// stroke over the longest run a face allows, one snapshot with its comparison (as a release
// frame), Undo and Redo, and the memory that a long session of strokes holds in the history.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/AppHarness.h"
#include "app/model/BodyPart.h"
#include "app/tools/CameraController.h"
#include "app/model/Character.h"
#include "app/screens/colors/ColorController.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/tools/PencilController.h"
#include "app/model/Pixel.h"
#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/tools/ToolPointer.h"
#include "app/history/UndoRedoController.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Camera.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/image/Resources.h"
#include "engine/ui/EventSystem.h"
#include "platform/fake/FakeAudio.h"
#include "platform/MemorySettings.h"
#include "app/core/EditorScene.h"

namespace {

using Clock = std::chrono::steady_clock;

// The editor as the app runs it (interface event system on), welcome panel gone, pencil on.
struct Editor : testing_app::AppHarness {
  Editor() {
    Frame();
    if (app::MasterCanvas* toolbar = view().masterCavas) toolbar->WelcomePanelClickedDelegate();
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
    ctrl().color->currentColor = {0.9f, 0.1f, 0.2f, 1.0f};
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
      painted += e.ctrl().pencil->lastPixelPainted == body.GetPixel(k ? 7 : 0, k ? 11 : 0);
    }
  }
  state.counters["hitRate"] =
      static_cast<double>(painted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PencilStrokeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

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

// A frame with a tap beside the model (press and release within it): the undo controller
// takes a snapshot of every cell and compares it with the last one, all 4,096 positions as
// nothing changed, and drops it.
void BM_ReleaseFrameSnapshot(benchmark::State& state) {
  Editor e;
  app::BodyPart& body = e.Face("Body.front");
  e.Tap(e.ScreenOf(*body.GetPixel(3, 3)));  // baseline and one step
  const glm::vec2 beside{200, 360};
  const std::size_t steps = e.ctrl().undoRedo->leftStack.size();
  {
    PerIteration timer(state);
    for (auto _ : state) {
      e.backend.PointerDown(beside);
      e.backend.PointerUp(beside);
      timer.Time([&] { e.Frame(); });
    }
  }
  if (e.ctrl().undoRedo->leftStack.size() != steps) state.SkipWithError("a step was recorded");
}
BENCHMARK(BM_ReleaseFrameSnapshot)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Undo or Redo on their own: every cell of every face repainted from a snapshot.
void UndoRedoBench(benchmark::State& state, bool timeUndo) {
  Editor e;
  e.TwoSteps();
  app::UndoRedoController& undo = *e.ctrl().undoRedo;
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
void BM_Undo(benchmark::State& state) { UndoRedoBench(state, true); }
void BM_Redo(benchmark::State& state) { UndoRedoBench(state, false); }
BENCHMARK(BM_Undo)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redo)->UseManualTime()->Unit(benchmark::kMicrosecond);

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

// What a session of 1,000 strokes, each a change, leaves in the history: one 64 KiB snapshot
// per stroke (64 x 64 colours of four floats) plus the baseline.
void BM_SessionMemory1000Strokes(benchmark::State& state) {
  for (auto _ : state) {
    Editor e;
    app::BodyPart& body = e.Face("Body.front");
    const glm::vec2 p = e.ScreenOf(*body.GetPixel(4, 6));
    for (int k = 0; k < 1000; ++k) {
      e.ctrl().color->currentColor =
          k % 2 ? app::Color{0.9f, 0.1f, 0.2f, 1.0f} : app::Color{0.1f, 0.2f, 0.9f, 1.0f};
      e.Tap(p);
    }
    const auto& history = e.ctrl().undoRedo->leftStack;
    const double bytes =
        static_cast<double>(history.size() * sizeof(app::UndoRedoController::SkinSnapshot) +
                            history.capacity() * sizeof(history[0]));
    state.counters["snapshots"] = static_cast<double>(history.size());
    state.counters["historyMiB"] = bytes / (1024.0 * 1024.0);
    state.counters["bytesPerStroke"] = bytes / 1000.0;
  }
}
BENCHMARK(BM_SessionMemory1000Strokes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
