// The editor's model: the cell hit test over all 3,264 cells, refreshing every face from the
// skin document, the skin as the write-outs take it, and one headless frame of the whole scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/model/BodyPart.h"
#include "app/model/Pixel.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "support/AppHarness.h"

namespace {

// The whole editor headless, as the tests run it (interface event system included).
struct Editor : testing_app::AppHarness {
  Editor() { Frames(3); }
};

void BM_CellHitTest(benchmark::State& state) {
  Editor e;
  engine::Camera* camera = e.world.mainCamera();
  // Points over the model, spread over its height.
  std::vector<glm::vec2> points;
  for (int k = 0; k < 64; ++k) points.push_back({440.0f + (k % 8) * 10.0f, 120.0f + k * 7.0f});
  std::size_t k = 0, hits = 0;
  for (auto _ : state) {
    const engine::Ray ray = camera->ScreenPointToRay(points[k++ % points.size()]);
    auto hit = e.world.physics().Raycast(ray);
    hits += hit && hit->collider->gameObject().tag() == "Pixel";
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CellHitTest);

void BM_RefreshAllFaces(benchmark::State& state) {
  Editor e;
  app::Character& c = e.character();
  for (auto _ : state)
    for (app::BodyPart* bp : c.bodyParts) bp->RefreshSkinData();
}
BENCHMARK(BM_RefreshAllFaces)->Unit(benchmark::kMicrosecond);

void BM_SkinImage(benchmark::State& state) {
  Editor e;
  app::Character& c = e.character();
  for (auto _ : state) benchmark::DoNotOptimize(c.SkinImage());
}
BENCHMARK(BM_SkinImage)->Unit(benchmark::kMicrosecond);

// One frame of the whole scene, headless, including the vertex-buffer sync of the renderer.
void BM_HeadlessFrame(benchmark::State& state) {
  Editor e;
  for (auto _ : state) e.Frames(1);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// A frame while painting: one cell changes colour each frame.
void BM_HeadlessFramePainting(benchmark::State& state) {
  Editor e;
  app::BodyPart* face = e.character().bodyParts[3];
  int k = 0;
  for (auto _ : state) {
    face->GetPixel(k % face->width, (k / face->width) % face->height)
        ->ChangeColor({static_cast<float>(k % 7) / 7.0f, 0.5f, 0.5f, 1.0f});
    ++k;
    e.Frames(1);
  }
  state.counters["uploadedBytes/frame"] =
      static_cast<double>(e.backend.recorder().frameUploadedBytes);
}
BENCHMARK(BM_HeadlessFramePainting)->Unit(benchmark::kMicrosecond);

}  // namespace
