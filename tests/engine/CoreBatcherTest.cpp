// The quad batcher through the runner and the headless recording device: one draw call, and
// uploads limited to what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/QuadIndexList.h"

namespace engine {
namespace {

constexpr std::size_t kQuadBytes = Mesh::kVertexCount * sizeof(BatchVertex);

bool Same(const BatchVertex& a, const BatchVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.color == b.color;
}
bool Same(const std::array<BatchVertex, 4>& a, const std::array<BatchVertex, 4>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) { return Same(x, y); });
}

class CoreBatcherTest : public ::testing::Test {
 protected:
  CoreBatcherTest() : runner(world, backend) {
    GameObject& cam = world.CreateObject("camera");
    camera = &cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 0, -10});
  }
  MeshRenderer& Cell(glm::vec3 position, GameObject* parent = nullptr) {
    GameObject& go = world.CreateObject("cell", parent);
    go.transform().SetLocalPosition(position);
    go.AddComponent<MeshFilter>().SetSharedMesh(quad);
    return go.AddComponent<MeshRenderer>();
  }
  void Frame() { ASSERT_TRUE(runner.Step({})); }
  const backends::RecordingDevice& device() { return backend.recorder(); }
  std::size_t SlotOf(const MeshRenderer& r) {
    const auto& all = world.meshRenderers();
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), &r) - all.begin());
  }
  // The four vertices of a renderer as the device holds them.
  std::array<BatchVertex, 4> Uploaded(const MeshRenderer& r) {
    std::array<BatchVertex, 4> out{};
    const std::size_t first = SlotOf(r) * Mesh::kVertexCount;
    EXPECT_LE(first + 4, device().vertices().size());
    if (first + 4 <= device().vertices().size())
      std::copy_n(device().vertices().begin() + static_cast<std::ptrdiff_t>(first), 4, out.begin());
    return out;
  }
  static bool Collapsed(const std::array<BatchVertex, 4>& q) {
    return q[0].x == q[1].x && q[1].x == q[2].x && q[2].x == q[3].x && q[0].y == q[1].y &&
           q[1].y == q[2].y && q[2].y == q[3].y && q[0].z == q[3].z && q[1].z == q[2].z &&
           q[0].z == q[1].z;
  }
  // What the renderer's quad should look like: its mesh's corners in world space.
  static void ExpectWorldCorners(MeshRenderer& r, const std::array<BatchVertex, 4>& got) {
    const Mesh& mesh = *r.filter()->sharedMesh();
    for (std::size_t k = 0; k < 4; ++k) {
      const glm::vec3 want = r.transform().TransformPoint(mesh.vertices()[k]);
      EXPECT_NEAR(got[k].x, want.x, 1e-5f) << k;
      EXPECT_NEAR(got[k].y, want.y, 1e-5f) << k;
      EXPECT_NEAR(got[k].z, want.z, 1e-5f) << k;
      EXPECT_EQ(got[k].color, ToRgba8(mesh.colors()[k])) << k;
    }
  }

  // The texels the sheets show at world point `p` (one per sheet whose quad holds it).
  std::vector<Rgba8> TexelsUnder(glm::vec3 p) {
    std::vector<Rgba8> out;
    const auto& v = device().sheetVertices();
    const glm::ivec2 size = device().atlasSize();
    for (std::size_t s = 0; s + 4 <= v.size(); s += 4) {
      const glm::vec3 q0(v[s].x, v[s].y, v[s].z), q1(v[s + 1].x, v[s + 1].y, v[s + 1].z),
          q3(v[s + 3].x, v[s + 3].y, v[s + 3].z);
      const glm::vec3 e1 = q1 - q0, e3 = q3 - q0, d = p - q0;
      const float g11 = glm::dot(e1, e1), g13 = glm::dot(e1, e3), g33 = glm::dot(e3, e3);
      const float det = g11 * g33 - g13 * g13;
      const float a = (glm::dot(d, e1) * g33 - glm::dot(d, e3) * g13) / det;
      const float b = (glm::dot(d, e3) * g11 - glm::dot(d, e1) * g13) / det;
      if (glm::length(q0 + a * e1 + b * e3 - p) > 1e-4f || a < 0 || a > 1 || b < 0 || b > 1)
        continue;
      const int x = static_cast<int>(std::floor(v[s].u + a * (v[s + 1].u - v[s].u)));
      const int y = static_cast<int>(std::floor(v[s].v + b * (v[s + 3].v - v[s].v)));
      EXPECT_TRUE(x >= v[s].minU && x <= v[s].maxU && y >= v[s].minV && y <= v[s].maxV);
      if (x >= 0 && y >= 0 && x < size.x && y < size.y)
        out.push_back(device().atlas()[static_cast<std::size_t>(y * size.x + x)]);
    }
    return out;
  }
  static glm::vec3 Centre(MeshRenderer& r) { return r.transform().TransformPoint({0, 0, 0}); }
  static Rgba8 Shown(const Color& c) {
    const Rgba8 b = ToRgba8(c);
    return {b.r, b.g, b.b, 255};
  }
  // Every shown cell of a sheet shows its own colour at its centre, every hidden one a hole.
  void ExpectSheetsShowTheirCells(const std::vector<MeshRenderer*>& cells) {
    for (MeshRenderer* r : cells) {
      const std::vector<Rgba8> under = TexelsUnder(Centre(*r));
      ASSERT_FALSE(under.empty()) << "cell " << SlotOf(*r) << " is on no sheet";
      const Rgba8 want = r->visible() ? Shown(r->filter()->sharedMesh()->colors()[0]) : Rgba8{};
      EXPECT_NE(std::find(under.begin(), under.end(), want), under.end()) << "cell " << SlotOf(*r);
    }
  }

  World world;
  backends::HeadlessBackend backend;
  Runner runner;
  Camera* camera;
  std::shared_ptr<Mesh> quad = std::make_shared<Mesh>(Mesh::Quad());
};

TEST_F(CoreBatcherTest, OneDrawCallHoweverManyQuads) {
  std::vector<MeshRenderer*> cells{&Cell({0, 0, 0})};
  Frame();
  EXPECT_EQ(device().frameDrawCalls, 1u);
  EXPECT_EQ(runner.batcher().stats().quads, 1u);
  for (std::size_t more : {4u, 395u}) {
    for (std::size_t i = 0; i < more; ++i)
      cells.push_back(&Cell({float(i % 20), float(i / 20), 0}));
    Frame();
    EXPECT_EQ(device().frameDrawCalls, 1u);
    EXPECT_EQ(runner.batcher().stats().quads, cells.size());
    EXPECT_EQ(device().vertices().size(), cells.size() * 4);
    for (MeshRenderer* r : cells) ExpectWorldCorners(*r, Uploaded(*r));
  }
}

TEST_F(CoreBatcherTest, OnlyTheChangedQuadGoesUp) {
  std::vector<MeshRenderer*> cells;
  for (int i = 0; i < 100; ++i) cells.push_back(&Cell({float(i % 10), float(i / 10), 0}));
  Frame();
  EXPECT_EQ(device().frameUploadedBytes, 100 * kQuadBytes);
  Frame();
  EXPECT_EQ(device().frameUploadedBytes, 0u) << "nothing changed";
  // Orbiting the camera moves no quad.
  camera->transform().SetPosition({3, 4, -8});
  camera->transform().SetRotation(EulerDegrees(20, 30));
  Frame();
  EXPECT_EQ(device().frameUploadedBytes, 0u);
  EXPECT_EQ(device().frameDrawCalls, 1u);

  const std::vector<BatchVertex> before = device().vertices();
  const std::array<Color, 4> red{Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{0, 1, 0, 1},
                                 Color{0, 0, 1, 0.5f}};
  MeshRenderer& painted = *cells[37];
  ASSERT_TRUE(painted.filter()->mesh().SetColors(red));
  Frame();
  EXPECT_EQ(device().frameUploadedBytes, kQuadBytes);
  EXPECT_EQ(device().frameUploads, 1u);
  ExpectWorldCorners(painted, Uploaded(painted));
  for (MeshRenderer* r : cells) {
    if (r == &painted) continue;
    const std::size_t s = SlotOf(*r) * 4;
    for (std::size_t k = 0; k < 4; ++k)
      ASSERT_TRUE(Same(device().vertices()[s + k], before[s + k]));
  }
  // The shared mesh the others use is untouched.
  EXPECT_EQ(cells[36]->filter()->sharedMesh()->colors()[0], (Color{1, 1, 1, 1}));
  Frame();
  EXPECT_EQ(device().frameUploadedBytes, 0u);

  // A refused change changes nothing.
  EXPECT_FALSE(painted.filter()->mesh().SetColors(std::span(red).first(3)));
  Frame();
  EXPECT_EQ(device().frameUploadedBytes, 0u);
}

// The batcher reads every mesh's version from one table by the mesh's key: a copy or an
// assignment carries the version under the target's own key, and a key handed out again holds
// its new mesh's version, never its last owner's.
TEST(MeshVersionTest, EachLiveMeshHasItsOwnEntryInTheTable) {
  auto entry = [](const Mesh& m) { return Mesh::VersionTable()[m.versionKey()]; };
  Mesh a;
  a.SetColor({1, 0, 0, 1});
  const Mesh copy(a);
  EXPECT_NE(copy.versionKey(), a.versionKey());
  EXPECT_EQ(copy.version(), a.version());
  Mesh b;
  b = a;
  EXPECT_EQ(b.version(), a.version());
  b.SetColor({0, 1, 0, 1});
  EXPECT_GT(b.version(), a.version());
  EXPECT_EQ(copy.version(), a.version()) << "a change moves only its own mesh";
  std::uint32_t freed = 0;
  {
    Mesh gone;
    gone.SetColor({0, 0, 1, 1});
    freed = gone.versionKey();
  }
  const Mesh next;
  EXPECT_EQ(next.versionKey(), freed);
  EXPECT_EQ(next.version(), Mesh::LatestVersion());
  for (const Mesh* m : std::initializer_list<const Mesh*>{&a, &copy, &b, &next})
    EXPECT_EQ(entry(*m), m->version());
}

TEST_F(CoreBatcherTest, HiddenQuadsCollapseAndComeBack) {
  GameObject& group = world.CreateObject("group");
  MeshRenderer& solo = Cell({-2, 0, 0});
  std::vector<MeshRenderer*> grouped{&Cell({0, 0, 0}, &group), &Cell({1, 0, 0}, &group)};
  MeshRenderer& other = Cell({2, 0, 0});
  Frame();
  const auto soloShown = Uploaded(solo), otherShown = Uploaded(other);
  ASSERT_FALSE(Collapsed(soloShown));

  solo.SetEnabled(false);
  Frame();
  EXPECT_TRUE(Collapsed(Uploaded(solo)));
  EXPECT_EQ(device().frameUploadedBytes, kQuadBytes);
  EXPECT_TRUE(Same(Uploaded(other), otherShown));
  solo.SetEnabled(true);
  Frame();
  EXPECT_TRUE(Same(Uploaded(solo), soloShown));

  group.SetActive(false);
  Frame();
  for (MeshRenderer* r : grouped) EXPECT_TRUE(Collapsed(Uploaded(*r)));
  EXPECT_TRUE(Same(Uploaded(solo), soloShown));
  Frame();
  EXPECT_EQ(device().frameUploadedBytes, 0u);
  group.SetActive(true);
  Frame();
  for (MeshRenderer* r : grouped) ExpectWorldCorners(*r, Uploaded(*r));

  other.gameObject().SetActive(false);
  Frame();
  EXPECT_TRUE(Collapsed(Uploaded(other)));
  other.gameObject().SetActive(true);
  Frame();
  EXPECT_TRUE(Same(Uploaded(other), otherShown));
}

TEST_F(CoreBatcherTest, VerticesAreTheMeshCornersInWorldSpaceAndFollowMoves) {
  GameObject& pivot = world.CreateObject("pivot");
  pivot.transform().SetLocalPosition({1, 2, 3});
  pivot.transform().SetLocalRotation(EulerDegrees(30, 45, 10));
  pivot.transform().SetLocalScale({0.2f, 0.2f, 0.2f});
  MeshRenderer& a = Cell({2, 0, 0}, &pivot);
  MeshRenderer& b = Cell({-1, 1, 0});
  Frame();
  ExpectWorldCorners(a, Uploaded(a));
  ExpectWorldCorners(b, Uploaded(b));
  const auto bBefore = Uploaded(b);

  a.transform().SetLocalPosition({0, 3, 0});
  Frame();
  ExpectWorldCorners(a, Uploaded(a));
  EXPECT_TRUE(Same(Uploaded(b), bBefore));
  pivot.transform().SetLocalRotation(EulerDegrees(0, 90));
  Frame();
  ExpectWorldCorners(a, Uploaded(a));
  b.transform().SetPosition({5, 5, 5});
  Frame();
  ExpectWorldCorners(b, Uploaded(b));
  // A mesh of its own shape.
  b.filter()->mesh().SetVertices(
      {glm::vec3(0, 0, 0), glm::vec3(2, 0, 0), glm::vec3(2, 1, 0), glm::vec3(0, 1, 0)});
  Frame();
  ExpectWorldCorners(b, Uploaded(b));
  EXPECT_EQ(device().frameUploadedBytes, kQuadBytes);
  // Repainted after a move, in the same frame as one, and after a change of shape: each where
  // it is now (a repaint alone keeps the corners it had).
  a.filter()->mesh().SetColor({1, 0, 0, 1});
  Frame();
  ExpectWorldCorners(a, Uploaded(a));
  pivot.transform().SetLocalPosition({-4, 0, 1});
  a.filter()->mesh().SetColor({0, 1, 0, 1});
  Frame();
  ExpectWorldCorners(a, Uploaded(a));
  b.filter()->mesh().SetVertices(
      {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(1, 3, 0), glm::vec3(0, 3, 0)});
  b.filter()->mesh().SetColor({0, 0, 1, 1});
  Frame();
  ExpectWorldCorners(b, Uploaded(b));
}

TEST_F(CoreBatcherTest, SwappedOrClearedMeshesAreRedrawn) {
  MeshRenderer& cell = Cell({0, 0, 0});
  const std::array<Color, 4> red{Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1},
                                 Color{1, 0, 0, 1}};
  const std::array<Color, 4> blue{Color{0, 0, 1, 1}, Color{0, 0, 1, 1}, Color{0, 0, 1, 1},
                                  Color{0, 0, 1, 1}};
  // Two meshes that went through the same number of edits.
  auto redMesh = std::make_shared<Mesh>(Mesh::Quad());
  auto blueMesh = std::make_shared<Mesh>(Mesh::Quad());
  redMesh->SetColors(red);
  blueMesh->SetColors(blue);
  cell.filter()->SetSharedMesh(redMesh);
  Frame();
  EXPECT_EQ(Uploaded(cell)[0].color, ToRgba8(red[0]));
  cell.filter()->SetSharedMesh(blueMesh);
  Frame();
  EXPECT_EQ(Uploaded(cell)[0].color, ToRgba8(blue[0]));

  cell.filter()->SetSharedMesh(nullptr);
  Frame();
  EXPECT_FALSE(cell.visible());
  EXPECT_TRUE(Collapsed(Uploaded(cell)));
  cell.filter()->SetSharedMesh(redMesh);
  Frame();
  ExpectWorldCorners(cell, Uploaded(cell));
}

TEST_F(CoreBatcherTest, CopiesOfAHiddenTemplateAreDrawnOnceShown) {
  GameObject& holder = world.CreateObject("templates");
  holder.SetActive(false);
  // The renderer comes before the filter on this template.
  GameObject& tmpl = world.CreateObject("cell", &holder);
  MeshRenderer& tmplRenderer = tmpl.AddComponent<MeshRenderer>();
  tmpl.AddComponent<MeshFilter>().SetSharedMesh(quad);
  GameObject& board = world.CreateObject("board");
  Frame();
  EXPECT_TRUE(Collapsed(Uploaded(tmplRenderer)));

  std::vector<MeshRenderer*> copies;
  for (int i = 0; i < 3; ++i) {
    GameObject& copy = world.Instantiate(tmpl, &holder);
    copy.transform().SetParent(&board.transform());
    copy.transform().SetLocalPosition({float(i), 0, 0});
    copies.push_back(copy.GetComponent<MeshRenderer>());
  }
  Frame();
  EXPECT_EQ(device().frameDrawCalls, 1u);
  EXPECT_TRUE(Collapsed(Uploaded(tmplRenderer)));
  for (MeshRenderer* r : copies) {
    ASSERT_TRUE(r->visible());
    ExpectWorldCorners(*r, Uploaded(*r));
  }
}

// Switched-off quads (a hidden layer, a hidden part) stay in the buffer, collapsed, but the
// draw leaves them out: it draws only the runs of shown quads. (Loose quads: sheets off.)
TEST_F(CoreBatcherTest, HiddenQuadsAreLeftOutOfTheDraw) {
  runner.batcher().SetSheetsEnabled(false);
  std::vector<MeshRenderer*> cells;
  for (int i = 0; i < 10; ++i) cells.push_back(&Cell({float(i), 0, 0}));
  Frame();
  EXPECT_EQ(device().lastRuns, (std::vector<QuadRun>{{0, 10}}));
  for (int i : {3, 4, 5, 8}) cells[i]->gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(device().lastRuns, (std::vector<QuadRun>{{0, 3}, {6, 2}, {9, 1}}));
  EXPECT_EQ(device().frameDrawCalls, 1u) << "still one call";
  EXPECT_EQ(runner.batcher().stats().drawnQuads, 6u);
  EXPECT_TRUE(Collapsed(Uploaded(*cells[4])));
  cells[0]->gameObject().SetActive(false);
  cells[9]->gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(device().lastRuns, (std::vector<QuadRun>{{1, 2}, {6, 2}}));
  for (MeshRenderer* r : cells) r->gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(device().lastRuns, (std::vector<QuadRun>{{0, 10}}));
  for (MeshRenderer* r : cells) r->gameObject().SetActive(false);
  const std::size_t drawnBefore = backend.recorder().framesBegun;
  Frame();
  EXPECT_EQ(backend.recorder().framesBegun, drawnBefore + 1) << "the model's going is a change";
  EXPECT_EQ(device().frameDrawCalls, 0u) << "nothing shown, nothing drawn";
}

// Quads of one plane face the same way, so a plane that the view sees from behind is left out
// of the draw whole (the GPU would shade its corners only to cull every triangle).
TEST_F(CoreBatcherTest, PlanesSeenFromBehindAreLeftOut) {
  runner.batcher().SetSheetsEnabled(false);
  for (int i = 0; i < 3; ++i) Cell({float(i), 0, 0});  // their front, -z, looks at the camera
  for (int i = 0; i < 3; ++i)                          // turned round, on the plane z = 1
    Cell({float(i), 0, 1}).transform().SetLocalRotation(EulerDegrees(0, 180));
  Frame();
  EXPECT_EQ(device().lastRuns, (std::vector<QuadRun>{{0, 3}}));
  EXPECT_EQ(runner.batcher().stats().runs, 2u);
  EXPECT_EQ(runner.batcher().stats().drawnQuads, 3u);
  // From the other side, the other plane.
  camera->transform().SetPosition({1, 0, 10});
  camera->transform().SetRotation(EulerDegrees(0, 180));
  Frame();
  EXPECT_EQ(device().lastRuns, (std::vector<QuadRun>{{3, 3}}));
  // Between the planes, looking along them from the side: each is seen, at a slant, from
  // behind, so nothing is drawn.
  camera->transform().SetPosition({-10, 0, 0.5f});
  camera->transform().SetRotation(EulerDegrees(0, 90));
  Frame();
  EXPECT_EQ(device().frameDrawCalls, 0u);
  EXPECT_EQ(runner.batcher().stats().drawnQuads, 0u);
  // Back on the first side, at a slant: the first plane again.
  camera->transform().SetPosition({-10, 0, -0.5f});
  Frame();
  EXPECT_EQ(device().lastRuns, (std::vector<QuadRun>{{0, 3}}));
}

// The element list a device draws the model with names the triangles of exactly the quads the
// batcher draws (shown and facing the view), and is built again only when that set changes.
TEST_F(CoreBatcherTest, IndexListNamesExactlyTheDrawnQuads) {
  runner.batcher().SetSheetsEnabled(false);
  std::vector<MeshRenderer*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(&Cell({float(i), 0, 0}));  // facing the camera
  for (int i = 0; i < 3; ++i)                                            // their backs to it
    cells.push_back(&Cell({float(i), 0, 1}));
  for (int i = 4; i < 7; ++i) cells[i]->transform().SetLocalRotation(EulerDegrees(0, 180));
  cells[1]->gameObject().SetActive(false);
  QuadIndexList list;
  // The quads the list names, checked to be whole: (0,1,2) and (0,2,3) of one quad's corners.
  auto listed = [&] {
    std::vector<std::size_t> quads;
    const auto idx = list.narrow();
    EXPECT_FALSE(list.wide());
    EXPECT_EQ(idx.size(), list.indexCount());
    EXPECT_EQ(list.bytes(), idx.size() * sizeof(std::uint16_t));
    for (std::size_t i = 0; i + 6 <= idx.size(); i += 6) {
      const std::size_t base = idx[i];
      EXPECT_EQ(base % 4, 0u);
      const std::array<std::size_t, 6> want{base, base + 1, base + 2, base, base + 2, base + 3};
      for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(idx[i + k], want[k]) << "quad " << base / 4;
      quads.push_back(base / 4);
    }
    return quads;
  };
  auto slots = [&](std::initializer_list<int> which) {
    std::vector<std::size_t> out;
    for (int i : which) out.push_back(SlotOf(*cells[static_cast<std::size_t>(i)]));
    return out;
  };

  Frame();
  const std::size_t capacity = device().vertices().size() / Mesh::kVertexCount;
  EXPECT_EQ(capacity, cells.size());
  EXPECT_TRUE(list.Update(device().lastRuns, capacity));
  EXPECT_EQ(listed(), slots({0, 2, 3})) << "the hidden quad and the turned plane are left out";
  const std::uint64_t builds = list.builds();
  // A frame that draws the same quads, even from a camera moved a little, uploads nothing.
  camera->transform().SetPosition({0.5f, 0.2f, -10});
  Frame();
  EXPECT_FALSE(list.Update(device().lastRuns, capacity));
  EXPECT_EQ(list.builds(), builds);
  // Turning round swaps the planes: the list is built again.
  camera->transform().SetPosition({1, 0, 10});
  camera->transform().SetRotation(EulerDegrees(0, 180));
  Frame();
  EXPECT_TRUE(list.Update(device().lastRuns, capacity));
  EXPECT_EQ(listed(), slots({4, 5, 6}));
  // Shown again, from the front: the hidden quad is back in the list.
  camera->transform().SetPosition({0, 0, -10});
  camera->transform().SetRotation(EulerDegrees(0, 0));
  cells[1]->gameObject().SetActive(true);
  Frame();
  EXPECT_TRUE(list.Update(device().lastRuns, capacity));
  EXPECT_EQ(listed(), slots({0, 1, 2, 3}));
  EXPECT_FALSE(list.Update(device().lastRuns, capacity));
  // A new element buffer (the quad buffer resized) takes the same list again.
  list.Invalidate();
  EXPECT_TRUE(list.Update(device().lastRuns, capacity));
}

// Runs past the buffer are clipped, touching runs give the same list as one, nothing drawn is
// an empty list, and a buffer of more vertices than 16 bits name takes 32-bit indices.
TEST(QuadIndexListTest, ClipsMergesAndWidens) {
  QuadIndexList list;
  EXPECT_TRUE(list.Update(std::vector<QuadRun>{{0, 2}, {2, 1}, {5, 10}}, 6));
  EXPECT_EQ(list.indexCount(), 4u * 6);
  EXPECT_EQ(list.narrow()[3 * 6], 5u * 4) << "the fourth quad is quad 5";
  EXPECT_EQ(list.firstVertex(), 0u);
  EXPECT_EQ(list.lastVertex(), 6u * 4 - 1) << "the range of a ranged draw";
  EXPECT_FALSE(list.Update(std::vector<QuadRun>{{0, 3}, {5, 1}, {9, 2}}, 6))
      << "the same quads, so nothing to upload";
  EXPECT_TRUE(list.Update(std::vector<QuadRun>{{7, 1}}, 6));
  EXPECT_EQ(list.indexCount(), 0u) << "past the end: nothing to draw";
  EXPECT_EQ(list.bytes(), 0u);

  const std::size_t big = QuadIndexList::kMaxNarrowQuads + 1;
  EXPECT_TRUE(list.Update(std::vector<QuadRun>{{0, 1}, {big - 1, 1}}, big));
  ASSERT_TRUE(list.wide());
  ASSERT_EQ(list.wideIndices().size(), 12u);
  EXPECT_EQ(list.wideIndices()[11], (big - 1) * 4 + 3);
  EXPECT_EQ(list.bytes(), 12 * sizeof(std::uint32_t));
  // The last vertex 16 bits can name.
  const std::size_t edge = QuadIndexList::kMaxNarrowQuads;
  EXPECT_TRUE(list.Update(std::vector<QuadRun>{{edge - 1, 1}}, edge));
  ASSERT_FALSE(list.wide());
  EXPECT_EQ(list.narrow()[5], 65535u);
}

// --- Sheets: cells that tile a plane drawn as one quad over an atlas of their colours ------

// Which quads make sheets: consecutive cells on one lattice (a face, holes allowed); anything
// else starts a sheet of its own or, when it cannot be one at all, is drawn loose.
enum class CellKind { kPlain, kFourColours, kStretched, kFlattened, kTurned };
struct CellAt {
  glm::vec3 position;
  CellKind kind = CellKind::kPlain;
};
struct SheetLayout {
  const char* name;
  std::vector<CellAt> cells;
  std::size_t sheets, loose;
};

std::vector<CellAt> Face(int columns, int rows) {
  std::vector<CellAt> out;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) out.push_back({{float(i), float(j), 0}});
  return out;
}

class SheetLayoutTest : public CoreBatcherTest,
                        public ::testing::WithParamInterface<SheetLayout> {};

TEST_P(SheetLayoutTest, CellsTilingAPlaneMakeOneSheetAndTheRestStayLoose) {
  const SheetLayout& layout = GetParam();
  const std::array<Color, 4> fourColours{Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1},
                                         Color{1, 1, 1, 1}};
  std::vector<MeshRenderer*> sheetCells;
  for (std::size_t k = 0; k < layout.cells.size(); ++k) {
    MeshRenderer& r = Cell(layout.cells[k].position);
    Mesh& mesh = r.filter()->mesh();
    mesh.SetColor({float(k % 3) / 2, float(k % 5) / 4, float(k % 7) / 6, 1});
    switch (layout.cells[k].kind) {
      case CellKind::kFourColours:
        mesh.SetColors(fourColours);
        continue;
      case CellKind::kFlattened:
        r.transform().SetLocalScale({0, 1, 1});
        continue;
      case CellKind::kStretched:
        r.transform().SetLocalScale({2, 1, 1});
        break;
      case CellKind::kTurned:
        r.transform().SetLocalRotation(EulerDegrees(0, 180));
        break;
      case CellKind::kPlain:
        break;
    }
    sheetCells.push_back(&r);
  }
  Frame();
  const MeshBatcher::Stats& stats = runner.batcher().stats();
  EXPECT_EQ(stats.sheets, layout.sheets);
  EXPECT_EQ(stats.sheetQuads, layout.cells.size() - layout.loose);
  EXPECT_EQ(stats.shownQuads, layout.cells.size());
  ExpectSheetsShowTheirCells(sheetCells);
  std::size_t drawnLoose = 0;
  for (const QuadRun& run : device().lastRuns) drawnLoose += run.count;
  EXPECT_EQ(drawnLoose, layout.loose) << "loose quads are drawn as quads";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SheetLayoutTest,
    ::testing::Values(
        SheetLayout{"AFace", Face(4, 3), 1, 0},
        SheetLayout{"TwoFacesInARow",
                    {{{0, 0, 0}},
                     {{1, 0, 0}},
                     {{0, 0, 1}, CellKind::kTurned},
                     {{1, 0, 1}, CellKind::kTurned}},
                    2,
                    0},
        SheetLayout{
            "AFaceWithACellMissing", {{{0, 0, 0}}, {{1, 0, 0}}, {{3, 0, 0}}, {{3, 1, 0}}}, 1, 0},
        SheetLayout{"OffTheLattice", {{{0, 0, 0}}, {{1.5f, 0, 0}}}, 2, 0},
        SheetLayout{"TwoCellsInOnePlace", {{{0, 0, 0}}, {{0, 0, 0}}}, 2, 0},
        SheetLayout{"ACellOfFourColoursBetween",
                    {{{0, 0, 0}}, {{1, 0, 0}, CellKind::kFourColours}, {{2, 0, 0}}},
                    2,
                    1},
        SheetLayout{
            "AStretchedCell", {{{0, 0, 0}}, {{1, 0, 0}}, {{3, 0, 0}, CellKind::kStretched}}, 2, 0},
        SheetLayout{"AFlattenedCell", {{{0, 0, 0}, CellKind::kFlattened}}, 0, 1},
        SheetLayout{"AFaceWiderThanASheet", Face(70, 1), 2, 0}),
    [](const ::testing::TestParamInfo<SheetLayout>& p) { return p.param.name; });

// A face with a gap in it: the gap is a hole (alpha 0), not a cell.
TEST_F(CoreBatcherTest, AGapInAFaceIsAHole) {
  Cell({0, 0, 0});
  Cell({2, 0, 0});
  Frame();
  ASSERT_EQ(runner.batcher().stats().sheets, 1u);
  EXPECT_EQ(TexelsUnder({1, 0, 0}), (std::vector<Rgba8>{Rgba8{}}));
  EXPECT_TRUE(TexelsUnder({3, 0, 0}).empty()) << "the sheet ends with its last cell";
}

// Painting or hiding a cell of a sheet rewrites its texel's row of the atlas and nothing else
// of the sheets; a sheet with no cell shown is not drawn.
TEST_F(CoreBatcherTest, PaintingOrHidingACellRewritesOnlyItsTexel) {
  std::vector<MeshRenderer*> cells;
  for (int i = 0; i < 64; ++i) cells.push_back(&Cell({float(i % 8), float(i / 8), 0}));
  Frame();
  ASSERT_EQ(runner.batcher().stats().sheets, 1u);
  EXPECT_GT(device().frameSheetBytes, 0u);
  EXPECT_EQ(device().frameDrawCalls, 1u) << "one face, one sheet, one call";
  ExpectSheetsShowTheirCells(cells);
  Frame();
  EXPECT_EQ(device().frameSheetBytes, 0u) << "nothing changed";
  const std::size_t rowBytes = static_cast<std::size_t>(device().atlasSize().x) * sizeof(Rgba8);

  auto changedTexels = [&](const std::vector<Rgba8>& before) {
    std::size_t n = 0;
    for (std::size_t t = 0; t < before.size(); ++t) n += !(before[t] == device().atlas()[t]);
    return n;
  };
  // What changed is the cell itself: painted, and hidden.
  const auto changedIsCell27 = [&] {
    const MeshBatcher::Bounds& box = runner.batcher().changedBounds();
    ASSERT_TRUE(box.any);
    EXPECT_EQ(box.min, glm::vec3(3 - 0.5f, 3 - 0.5f, 0));
    EXPECT_EQ(box.max, glm::vec3(3 + 0.5f, 3 + 0.5f, 0));
  };
  std::vector<Rgba8> before = device().atlas();
  cells[27]->filter()->mesh().SetColor({1, 0, 0, 1});
  Frame();
  changedIsCell27();
  EXPECT_EQ(device().frameSheetBytes, rowBytes) << "one row of the atlas, no corners";
  EXPECT_EQ(device().frameUploadedBytes, kQuadBytes);
  EXPECT_EQ(changedTexels(before), 1u);
  EXPECT_EQ(TexelsUnder(Centre(*cells[27])), (std::vector<Rgba8>{Rgba8{255, 0, 0, 255}}));

  before = device().atlas();
  cells[27]->gameObject().SetActive(false);
  Frame();
  changedIsCell27();
  EXPECT_EQ(changedTexels(before), 1u);
  EXPECT_EQ(TexelsUnder(Centre(*cells[27])), (std::vector<Rgba8>{Rgba8{}}));
  EXPECT_EQ(device().frameDrawCalls, 1u);
  EXPECT_EQ(runner.batcher().stats().drawnQuads, 63u);

  for (MeshRenderer* r : cells) r->gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(device().frameDrawCalls, 0u) << "nothing shown, nothing drawn";
  for (MeshRenderer* r : cells) r->gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(device().frameDrawCalls, 1u);
  ExpectSheetsShowTheirCells(cells);
}

// A sheet's quad follows its cells when they move, and one seen from behind is not drawn.
TEST_F(CoreBatcherTest, SheetsFollowTheirCellsAndFaceAsTheyDo) {
  GameObject& front = world.CreateObject("front");
  GameObject& back = world.CreateObject("back");
  back.transform().SetLocalPosition({0, 0, 3});
  back.transform().SetLocalRotation(EulerDegrees(0, 180));
  std::vector<MeshRenderer*> cells;
  for (int i = 0; i < 9; ++i) cells.push_back(&Cell({float(i % 3), float(i / 3), 0}, &front));
  for (int i = 0; i < 4; ++i) cells.push_back(&Cell({float(i % 2), float(i / 2), 0}, &back));
  Frame();
  ASSERT_EQ(runner.batcher().stats().sheets, 2u);
  EXPECT_EQ(device().lastSheets, (std::vector<QuadRun>{{0, 1}}));
  EXPECT_EQ(runner.batcher().stats().drawnQuads, 9u);

  front.transform().SetLocalPosition({5, -2, 1});
  front.transform().SetLocalRotation(EulerDegrees(10, 20, 30));
  Frame();
  ExpectSheetsShowTheirCells(cells);
  const engine::SheetVertex& corner = device().sheetVertices()[0];
  const glm::vec3 want = cells[0]->transform().TransformPoint(quad->vertices()[0]);
  EXPECT_NEAR(corner.x, want.x, 1e-5f);
  EXPECT_NEAR(corner.y, want.y, 1e-5f);
  EXPECT_NEAR(corner.z, want.z, 1e-5f);

  camera->transform().SetPosition({0.5f, 0.5f, 10});
  camera->transform().SetRotation(EulerDegrees(0, 180));
  Frame();
  EXPECT_EQ(device().lastSheets, (std::vector<QuadRun>{{1, 1}})) << "from behind: the back";
}

// A loose quad of several colours (an outline that follows the pointer) moves without the
// sheets being built again: nothing of the atlas goes up, only its own four vertices. The box
// around what is shown follows it out and back in, and what changed is where it was and is.
TEST_F(CoreBatcherTest, AMovingQuadOfSeveralColoursLeavesTheSheetsAlone) {
  std::vector<MeshRenderer*> cells;
  for (int i = 0; i < 16; ++i) cells.push_back(&Cell({float(i % 4), float(i / 4), 0}));
  MeshRenderer& frame = Cell({0, 0, -0.1f});
  const Color shades[4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  frame.filter()->mesh().SetColors(shades);
  Frame();
  ASSERT_EQ(runner.batcher().stats().sheets, 1u);
  const MeshBatcher& batcher = runner.batcher();
  float was = 0.0f;
  for (float x : {1.0f, 2.0f, 3.0f, 6.0f, 1.0f}) {
    const std::array<glm::vec3, 4> moved = {
        glm::vec3(x - 0.5f, -0.5f, 0), glm::vec3(x + 0.5f, -0.5f, 0), glm::vec3(x + 0.5f, 0.5f, 0),
        glm::vec3(x - 0.5f, 0.5f, 0)};
    frame.filter()->mesh().SetVertices(moved);
    Frame();
    EXPECT_EQ(device().frameSheetBytes, 0u) << "the atlas and the sheets' corners stay";
    EXPECT_EQ(device().frameUploadedBytes, kQuadBytes);
    ExpectWorldCorners(frame, Uploaded(frame));
    EXPECT_EQ(runner.batcher().stats().sheets, 1u);
    ExpectSheetsShowTheirCells(cells);
    EXPECT_FLOAT_EQ(batcher.shownBounds().max.x, std::max(x, 3.0f) + 0.5f);
    EXPECT_FLOAT_EQ(batcher.shownBounds().min.z, -0.1f) << "the quad's place is still in the box";
    ASSERT_TRUE(batcher.changedBounds().any);
    EXPECT_FLOAT_EQ(batcher.changedBounds().min.x, std::min(x, was) - 0.5f);
    EXPECT_FLOAT_EQ(batcher.changedBounds().max.x, std::max(x, was) + 0.5f);
    EXPECT_FLOAT_EQ(batcher.changedBounds().max.y, 0.5f) << "the cells above it did not change";
    was = x;
  }
  Frame();
  EXPECT_FALSE(batcher.changedBounds().any) << "nothing changed";
}

TEST_F(CoreBatcherTest, RunnerStopsAtMaxFramesAndWritesTheShotWhole) {
  Cell({0, 0, 0});
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / "core_batcher_shot";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  RunOptions options;
  options.maxFrames = 3;
  options.screenshotPath = (dir / "shot.png").string();
  int drawn = 0;
  options.afterFrame = [&](std::int64_t) { ++drawn; };
  ASSERT_TRUE(runner.Run(options).ok());
  EXPECT_EQ(drawn, 3);
  std::ifstream f(options.screenshotPath, std::ios::binary);
  char sig[8] = {};
  f.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");

  log::Capture capture;
  options.screenshotPath = (dir / "missing" / "shot.png").string();
  options.maxFrames = runner.frames() + 1;
  ASSERT_FALSE(runner.Run(options).ok()) << "a shot that was not written fails the run";
  EXPECT_TRUE(capture.Contains(log::Level::Error, "shot.png"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
      << "only the first shot";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
