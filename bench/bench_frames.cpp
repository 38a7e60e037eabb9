// The frame loop's own cost in the headless editor (no GPU: the recording device), past the
// welcome panel: a frame that changes nothing (every per-frame step, the change checks, no
// drawing; what a frame costs while a download is polled) and a frame whose view turned a
// degree (the checks, the model's rectangle and the draw calls handed to the device).
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "engine/Camera.h"
#include "engine/Runner.h"
#include "support/AppHarness.h"

namespace {

struct Editor : testing_app::AppHarness {
  Editor() {
    Frames(1);
    if (app::MasterCanvas* toolbar = sceneRoot().view->masterCanvas)
      toolbar->WelcomePanelClickedDelegate();
    Frames(3);
  }
};

void BM_EditorUnchangedFrame(benchmark::State& state) {
  Editor e;
  const std::int64_t drawn = e.runner->framesDrawn();
  for (auto _ : state) e.runner->Step(e.options);
  if (e.runner->framesDrawn() != drawn) state.SkipWithError("an unchanged frame was drawn");
}
BENCHMARK(BM_EditorUnchangedFrame)->Unit(benchmark::kMicrosecond);

void BM_EditorTurnedFrame(benchmark::State& state) {
  Editor e;
  engine::Transform& t = e.world.mainCamera()->transform();
  const glm::quat turn = glm::angleAxis(glm::radians(1.0f), glm::vec3(0, 1, 0));
  for (auto _ : state) {
    t.SetPosition(turn * t.position());
    t.SetRotation(turn * t.rotation());
    e.runner->Step(e.options);
  }
  state.counters["region"] = (e.runner->lastChanges() & engine::kRegionOnly) ? 1 : 0;
}
BENCHMARK(BM_EditorTurnedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
