// The frame loop's own cost in the headless editor (no GPU: the recording device), past the
// welcome panel: a frame that changes nothing (every per-frame step, the change checks, no
// drawing; what a frame costs while a download is polled) and a frame whose view turned a
// degree (the checks, the model's rectangle and the draw calls handed to the device); and the
// frames of the view's gestures made of input events, each against an orbit frame made the
// same way: a right-button pan, and a two-finger pinch (with its pan) as the window's back end
// feeds fingers.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/tools/HoverCell.h"
#include "app/tools/ToolBox.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "engine/Camera.h"
#include "engine/Runner.h"
#include "engine/render/MeshBatcher.h"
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

// The frame of `vexelbrush --bench-frames`: the outline on a new cell of the model each frame, as
// under a pointer swept over it, and the view turned a degree; its CPU side alone.
void BM_EditorSweptOutlineFrame(benchmark::State& state) {
  Editor e;
  engine::Transform& t = e.world.mainCamera()->transform();
  const glm::quat turn = glm::angleAxis(glm::radians(1.0f), glm::vec3(0, 1, 0));
  app::Scene& scene = e.sceneRoot();
  const std::vector<app::Pixel*>& cells = scene.view->character->bodyParts.front()->pixels;
  std::size_t k = 0;
  for (auto _ : state) {
    scene.controller->tools->hover().Set(cells[k++ % cells.size()]);
    t.SetPosition(turn * t.position());
    t.SetRotation(turn * t.rotation());
    e.runner->Step(e.options);
  }
  const engine::MeshBatcher::Stats& stats = e.runner->batcher().stats();
  state.counters["looseRuns"] = static_cast<double>(stats.runs);
}
BENCHMARK(BM_EditorSweptOutlineFrame)->Unit(benchmark::kMicrosecond);

// Back and forth by a few pixels a frame, so the view stays near the start whatever the count.
float Wobble(std::int64_t frame) { return (frame % 2 == 0) ? 4.0f : -4.0f; }

void BM_EditorOrbitFrame(benchmark::State& state) {
  Editor e;
  glm::vec2 p{480, 360};
  e.backend.PointerMove(p);
  e.backend.PointerDown(p);
  e.runner->Step(e.options);
  std::int64_t k = 0;
  for (auto _ : state) {
    p.x += Wobble(k++);
    e.backend.PointerMove(p);
    e.runner->Step(e.options);
  }
  e.backend.PointerUp(p);
  e.runner->Step(e.options);
}
BENCHMARK(BM_EditorOrbitFrame)->Unit(benchmark::kMicrosecond);

void BM_EditorPanFrame(benchmark::State& state) {
  Editor e;
  glm::vec2 p{480, 360};
  e.backend.PointerMove(p);
  e.backend.OtherButton(engine::MouseButton::Right, true, p);
  e.runner->Step(e.options);
  std::int64_t k = 0;
  for (auto _ : state) {
    p.x += Wobble(k++);
    e.backend.PointerMove(p);
    e.runner->Step(e.options);
  }
  e.backend.OtherButton(engine::MouseButton::Right, false, p);
  e.runner->Step(e.options);
}
BENCHMARK(BM_EditorPanFrame)->Unit(benchmark::kMicrosecond);

void BM_EditorPinchFrame(benchmark::State& state) {
  Editor e;
  e.world.input().fingerDrivesPointer = true;
  float half = 60.0f;
  e.backend.Touch(1, engine::TouchPhase::Began, {480 - half, 360});
  e.backend.Touch(2, engine::TouchPhase::Began, {480 + half, 360});
  e.runner->Step(e.options);
  std::int64_t k = 0;
  for (auto _ : state) {
    half += Wobble(k++);
    e.backend.Touch(1, engine::TouchPhase::Moved, {480 - half, 360});
    e.backend.Touch(2, engine::TouchPhase::Moved, {480 + half, 360});
    e.runner->Step(e.options);
  }
  e.backend.Touch(1, engine::TouchPhase::Ended, {480 - half, 360});
  e.backend.Touch(2, engine::TouchPhase::Ended, {480 + half, 360});
  e.runner->Step(e.options);
}
BENCHMARK(BM_EditorPinchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
