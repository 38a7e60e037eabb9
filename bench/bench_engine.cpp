// Engine core under the load of a full character: 3264 cells (two layers of head, body, arms
// and legs, each face a grid of 0.2-unit quads with a thin collider), as the editor shows it.
// Ray casts are what every hover and brush stroke pays; Sync is what every drawn frame pays
// before its single draw call.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "engine/render/MeshBatcher.h"

namespace {

using engine::EulerDegrees;
using engine::GameObject;

// Serves as both the scale of a cell and the spacing between cells, so neighbouring quads meet
// edge to edge; part sizes are counted in cells and multiplied by it.
constexpr float kCell = 0.2f;

// The fixture every benchmark here builds anew before its timed loop. The raw pointers refer to
// objects living in `world`, so they are good only as long as this struct is.
struct Character {
  engine::World world;
  engine::Camera* camera = nullptr;
  std::vector<engine::MeshRenderer*> cells;
  std::vector<GameObject*> parts;
  std::vector<engine::Ray> rays;

  Character() {
    world.screen().size = {960, 720};
    // All cells start out on this one mesh; a benchmark that repaints a cell must first give it a
    // mesh of its own.
    auto quad = std::make_shared<engine::Mesh>(engine::Mesh::Quad());
    GameObject& root = world.CreateObject("character");
    struct Part {
      int w, h, d;
      glm::vec3 at;  // world units
    };
    // Sizes are in cells, and the parts touch: the head is 8 * 0.2 = 1.6 high around y = 2.0, so
    // it ends at 1.2, where the 2.4 high body around 0 begins.
    const Part body[] = {{8, 8, 8, {0, 2.0f, 0}},      {8, 12, 4, {0, 0, 0}},
                         {4, 12, 4, {1.2f, 0, 0}},     {4, 12, 4, {-1.2f, 0, 0}},
                         {4, 12, 4, {0.4f, -2.4f, 0}}, {4, 12, 4, {-0.4f, -2.4f, 0}}};
    // The second layer repeats the parts, each enlarged about its own centre, so its faces lie
    // just outside the first: the head's front moves from 0.8 to 0.9 from the centre. The first
    // layer fills parts[0] to parts[5], in the order of `body`.
    for (float layerScale : {1.0f, 1.125f}) {
      for (const Part& p : body) {
        GameObject& part = world.CreateObject("part", &root);
        part.transform().SetLocalPosition(p.at);
        part.transform().SetLocalScale(glm::vec3(layerScale));
        parts.push_back(&part);
        const float W = p.w * kCell, H = p.h * kCell, D = p.d * kCell;
        struct Face {
          int cols, rows;
          glm::vec3 at;
          glm::quat turn;
        };
        // Each face sits half the part's extent from the centre and is turned to lie in its side
        // of the box. The grid follows the side: left and right are depth by height, top and
        // bottom width by depth.
        const Face faces[] = {{p.w, p.h, {0, 0, -D / 2}, EulerDegrees(0, 0)},
                              {p.w, p.h, {0, 0, D / 2}, EulerDegrees(0, 180)},
                              {p.d, p.h, {W / 2, 0, 0}, EulerDegrees(0, -90)},
                              {p.d, p.h, {-W / 2, 0, 0}, EulerDegrees(0, 90)},
                              {p.w, p.d, {0, H / 2, 0}, EulerDegrees(90, 0)},
                              {p.w, p.d, {0, -H / 2, 0}, EulerDegrees(-90, 0)}};
        for (const Face& f : faces) {
          GameObject& face = world.CreateObject("face", &part);
          face.transform().SetLocalPosition(f.at);
          face.transform().SetLocalRotation(f.turn);
          for (int y = 0; y < f.rows; ++y)
            for (int x = 0; x < f.cols; ++x) {
              GameObject& cell = world.CreateObject("cell", &face);
              // Centres the grid on the face: with 8 columns the cell centres run from -3.5 * 0.2
              // = -0.7 to 0.7, and the outer edges reach 0.8, half the part's width.
              cell.transform().SetLocalPosition(
                  {(x - (f.cols - 1) * 0.5f) * kCell, (y - (f.rows - 1) * 0.5f) * kCell, 0});
              cell.transform().SetLocalScale(glm::vec3(kCell));
              cell.AddComponent<engine::MeshFilter>().SetSharedMesh(quad);
              cells.push_back(&cell.AddComponent<engine::MeshRenderer>());
              cell.AddComponent<engine::BoxCollider>().size = {1, 1, 0.01f};
            }
        }
      }
    }
    GameObject& cam = world.CreateObject("camera");
    camera = &cam.AddComponent<engine::Camera>();
    cam.transform().SetPosition({1.5f, 1.0f, -9.0f});
    cam.transform().SetRotation(EulerDegrees(5, -10));
    // Loading and the first frame are done here, so their cost stays out of the timed loops.
    world.FinishLoading();
    world.Frame();

    // Pointer positions over the character's outline, as when painting (some fall between
    // the limbs and miss).
    std::mt19937 rng(11);
    // The x and y ranges are the first layer's extent: arms out to 1.2 + 0.4 = 1.6, feet at -2.4 -
    // 1.2 = -3.6, top of the head at 2.0 + 0.8 = 2.8.
    std::uniform_real_distribution<float> x(-1.6f, 1.6f), y(-3.6f, 2.8f), z(-0.5f, 0.5f);
    for (int i = 0; i < 1024; ++i) {
      // Going through the screen and back gives rays that start from the camera as a pointer's do,
      // whatever depth the random point had.
      const glm::vec3 screen = camera->WorldToScreenPoint({x(rng), y(rng), z(rng)});
      rays.push_back(camera->ScreenPointToRay(glm::vec2(screen)));
    }
  }
};

void BM_RaycastCharacter(benchmark::State& state) {
  Character c;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The mask wraps the index only because the ray count is a power of two: 1024 & 1023 is 0.
    // Another count needs another mask or a modulo.
    auto hit = c.world.physics().Raycast(c.rays[i++ & 1023]);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["cells"] = static_cast<double>(c.cells.size());
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
  state.SetItemsProcessed(static_cast<std::int64_t>(i));
}
BENCHMARK(BM_RaycastCharacter);

// A part moved (posing an arm): the cast after it rebuilds the tree.
void BM_RaycastAfterPartMove(benchmark::State& state) {
  Character c;
  std::size_t i = 0;
  for (auto _ : state) {
    // Turns the first layer's arm at x = 1.2 by one more degree each time, so consecutive casts
    // never see the same pose.
    c.parts[2]->transform().SetLocalRotation(EulerDegrees(float(i % 90), 0));
    auto hit = c.world.physics().Raycast(c.rays[i++ & 1023]);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_RaycastAfterPartMove)->Unit(benchmark::kMicrosecond);

// Orbiting only: the camera moves, the tree stays.
void BM_RaycastWhileOrbiting(benchmark::State& state) {
  Character c;
  std::size_t i = 0;
  for (auto _ : state) {
    // The rays were made in the constructor and don't follow the camera, so the casts match those
    // of BM_RaycastCharacter and a difference in time comes from the turning.
    c.camera->transform().SetRotation(EulerDegrees(5, float(i % 360)));
    auto hit = c.world.physics().Raycast(c.rays[i++ & 1023]);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_RaycastWhileOrbiting);

void BM_BatcherSyncUnchanged(benchmark::State& state) {
  Character c;
  backends::RecordingDevice device;
  engine::MeshBatcher batcher;
  // Takes the initial upload out of the measurement.
  batcher.Sync(c.world, device);
  for (auto _ : state) {
    batcher.Sync(c.world, device);
    benchmark::DoNotOptimize(batcher.stats().uploadedVertices);
  }
  // The stats describe the latest Sync alone, so this judges the last iteration and not the upload
  // before the loop.
  if (batcher.stats().uploadedVertices != 0) state.SkipWithError("an unchanged frame uploaded");
  state.counters["quads"] = static_cast<double>(batcher.stats().quads);
  state.counters["sheets"] = static_cast<double>(batcher.stats().sheets);
}
BENCHMARK(BM_BatcherSyncUnchanged)->Unit(benchmark::kMicrosecond);

// Everything moved (a part shifted): every slot rewritten and the sheets and atlas rebuilt.
void BM_BatcherSyncRegroup(benchmark::State& state) {
  Character c;
  backends::RecordingDevice device;
  engine::MeshBatcher batcher;
  batcher.Sync(c.world, device);
  GameObject& part = *c.parts.front();
  const glm::vec3 at = part.transform().localPosition();
  std::size_t i = 0;
  for (auto _ : state) {
    // Alternates between 0.2 and 0 from the saved position, so each Sync finds a real move and the
    // part never drifts away.
    part.transform().SetLocalPosition(at + glm::vec3(0, 0, float(++i & 1) * kCell));
    batcher.Sync(c.world, device);
  }
  if (batcher.stats().sheets == 0) state.SkipWithError("no sheets");
}
BENCHMARK(BM_BatcherSyncRegroup)->Unit(benchmark::kMicrosecond);

// A brush stroke's frame: one cell repainted.
void BM_BatcherSyncOneQuadChanged(benchmark::State& state) {
  Character c;
  backends::RecordingDevice device;
  engine::MeshBatcher batcher;
  batcher.Sync(c.world, device);
  for (auto* r : c.cells) r->filter()->mesh();  // every cell owns its mesh, as after painting
  // Absorbs the switch to separate meshes, leaving the loop with just the repainted cell.
  batcher.Sync(c.world, device);
  std::size_t i = 0;
  std::size_t uploaded = 0, texels = 0;
  for (auto _ : state) {
    const float v = float(i & 255) / 255.0f;
    const std::array<engine::Color, 4> colors{engine::Color{v, 0, 0, 1}, engine::Color{v, 0, 0, 1},
                                              engine::Color{v, 0, 0, 1}, engine::Color{v, 0, 0, 1}};
    // 7919 shares no factor with 3264, so the stride visits every cell once before repeating, in
    // scattered order: 0, 1391, 2782, 909. By the time a cell comes round again its red has
    // changed too, since 3264 is no multiple of 256.
    c.cells[(i++ * 7919) % c.cells.size()]->filter()->mesh().SetColors(colors);
    batcher.Sync(c.world, device);
    uploaded += batcher.stats().uploadedVertices;
    texels += batcher.stats().uploadedTexels;
  }
  // Each Sync replaces the stats, hence the sums kept in the loop and divided here by the
  // iterations.
  state.counters["vertices/frame"] = static_cast<double>(uploaded) / static_cast<double>(i);
  state.counters["texels/frame"] = static_cast<double>(texels) / static_cast<double>(i);
}
BENCHMARK(BM_BatcherSyncOneQuadChanged)->Unit(benchmark::kMicrosecond);

// The logic of one frame with every cell's components on board.
void BM_WorldFrame(benchmark::State& state) {
  Character c;
  // No batcher takes part, so the cost of Sync is not included.
  for (auto _ : state) c.world.Frame();
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
