// Ray casts against box colliders: which box is hit, which are skipped, and that the tree
// behind the casts stays in step with the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so every test fills an empty world, calls
// FinishLoading and then casts into it.
class CorePhysicsTest : public ::testing::Test {
 protected:
  // The position is relative to the parent when there is one. Boxes are centred on it: the default
  // size at z = 5 spans 4.5 to 5.5.
  BoxCollider& Box(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                   GameObject* parent = nullptr) {
    GameObject& go = world.CreateObject(name, parent);
    go.transform().SetLocalPosition(position);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    return box;
  }
  // Reduces a cast to the collider it hit, or null for a miss, so that tests can compare
  // addresses.
  BoxCollider* Hit(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                   std::uint32_t mask = kDefaultRaycastLayers) {
    auto hit = world.physics().Raycast(ray, maxDistance, mask);
    return hit ? hit->collider : nullptr;
  }
  World world;
  const Ray alongZ{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(CorePhysicsTest, NearestOfOverlappingBoxesWhateverTheCreationOrder) {
  // The boxes overlap along z: far spans 5.5 to 6.5, near 4 to 6 and middle 5 to 6. The farthest
  // is created first, so taking the first match would fail.
  BoxCollider& far = Box("far", {0, 0, 6});
  BoxCollider& near = Box("near", {0, 0, 5}, {2, 2, 2});
  BoxCollider& middle = Box("middle", {0.2f, 0, 5.5f});
  Box("behind the origin", {0, 0, -3});
  Box("off to the side", {3, 0, 5});
  world.FinishLoading();

  auto hit = world.physics().Raycast(alongZ);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &near);
  // The front face is at 5 - 2 / 2 = 4; distance is measured to the surface, not to the centre.
  EXPECT_NEAR(hit->distance, 4.0f, 1e-5f);
  EXPECT_NEAR(hit->point.z, 4.0f, 1e-5f);
  near.SetEnabled(false);
  EXPECT_EQ(Hit(alongZ), &middle);
  middle.gameObject().SetActive(false);
  EXPECT_EQ(Hit(alongZ), &far);
  // From behind, the far box is first.
  near.SetEnabled(true);
  middle.gameObject().SetActive(true);
  // Coming down from z = 20, far's back face at 6.5 is met before the other two at 6.
  EXPECT_EQ(Hit({{0, 0, 20}, {0, 0, -1}}), &far);
  EXPECT_EQ(Hit({{0, 0, 0}, {0, 1, 0}}), nullptr);
}

TEST_F(CorePhysicsTest, RotatedAndScaledBoxesAreHitOnTheirOwnShape) {
  GameObject& pivot = world.CreateObject("pivot");
  pivot.transform().SetLocalPosition({0, 0, 10});
  pivot.transform().SetLocalRotation(EulerDegrees(0, 45));
  pivot.transform().SetLocalScale({2, 2, 2});
  // The pivot's scale makes this 2 x 2 x 0.02 in the world. Turned by 45 degrees, its half width
  // of 1 reaches about 0.71 along x.
  BoxCollider& slab = Box("slab", {0, 0, 0}, {1, 1, 0.01f}, &pivot);
  world.FinishLoading();

  auto hit = world.physics().Raycast(alongZ);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &slab);
  // At x = 0 the slanted front surface lies about 0.014 before z = 10, hence the tolerance.
  EXPECT_NEAR(hit->point.z, 10.0f, 0.02f);
  // Its world box reaches x = 0.71, but the slab itself is only there near z = 10 - x.
  EXPECT_EQ(Hit({{0.6f, 0, 0}, {0, 0, 1}}), &slab);
  // The scaled half height is 1, so 0.9 is inside and 1.1 in the next line is outside.
  EXPECT_EQ(Hit({{0.6f, 0.9f, 0}, {0, 0, 1}}), &slab);
  EXPECT_EQ(Hit({{0.6f, 1.1f, 0}, {0, 0, 1}}), nullptr);
  // The origin is still within the slab's world box, which reaches about z = 10.7, so a test
  // against that box alone would report a hit.
  EXPECT_EQ(Hit({{0.6f, 0, 10.3f}, {0, 0, 1}}), nullptr) << "the slab is behind this origin";
  EXPECT_EQ(Hit({{0.75f, 0, 0}, {0, 0, 1}}), nullptr);
}

TEST_F(CorePhysicsTest, InactiveDisabledAndIgnoredLayersAreSkipped) {
  GameObject& group = world.CreateObject("group");
  BoxCollider& inGroup = Box("in group", {0, 0, 2}, glm::vec3(1.0f), &group);
  BoxCollider& ignored = Box("ignored", {0, 0, 4});
  ignored.gameObject().SetLayer(kIgnoreRaycastLayer);
  BoxCollider& ui = Box("ui", {0, 0, 6});
  ui.gameObject().SetLayer(kUiLayer);
  BoxCollider& last = Box("last", {0, 0, 8});
  world.FinishLoading();

  EXPECT_EQ(Hit(alongZ), &inGroup);
  group.SetActive(false);
  EXPECT_EQ(Hit(alongZ), &ui) << "layer 2 is skipped by default";
  // Adding the layer's bit to the default mask brings the skipped box back, and it is nearer than
  // the ui box.
  EXPECT_EQ(Hit(alongZ, 100.0f, kDefaultRaycastLayers | (1u << kIgnoreRaycastLayer)), &ignored);
  EXPECT_EQ(Hit(alongZ, 100.0f, 1u << kDefaultLayer), &last);
  EXPECT_EQ(Hit(alongZ, 100.0f, 0u), nullptr);
  // Layers past the mask's 32 bits are refused.
  last.gameObject().SetLayer(32);
  last.gameObject().SetLayer(-1);
  // Both refused calls leave the layer as it was. Masks are built as 1u << layer, which is
  // undefined for 32 and for negative values.
  EXPECT_EQ(last.gameObject().layer(), kDefaultLayer);
  ui.SetEnabled(false);
  EXPECT_EQ(Hit(alongZ), &last);
  group.SetActive(true);
  inGroup.gameObject().SetActive(false);
  EXPECT_EQ(Hit(alongZ), &last);
}

TEST_F(CorePhysicsTest, NoLengthLimitUnlessAsked) {
  BoxCollider& far = Box("far", {0, 0, 10000});
  world.FinishLoading();
  EXPECT_EQ(Hit(alongZ), &far);
  EXPECT_EQ(Hit(alongZ, 100.0f), nullptr);
  // The front face is at 9999.5, so a limit of 10000 reaches it although the box centre is exactly
  // at the limit.
  EXPECT_EQ(Hit(alongZ, 10000.0f), &far);
}

TEST_F(CorePhysicsTest, DirectionLengthDoesNotChangeTheAnswer) {
  Box("near", {0, 0, 3});
  Box("far", {0, 0, 30});
  world.FinishLoading();
  for (float length : {0.01f, 0.5f, 1.0f, 7.0f}) {
    auto hit = world.physics().Raycast({{0, 0, 0}, {0, 0, length}});
    ASSERT_TRUE(hit) << length;
    EXPECT_EQ(hit->collider->gameObject().name(), "near") << length;
    // The face is at 3 - 0.5 = 2.5. Counted in direction lengths, the answer for 0.01 would be
    // 250.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f) << "world units, whatever the direction's length";
    // The limit is in world units too: with length 7, a limit of 2 direction lengths would reach
    // 14 and hit.
    EXPECT_FALSE(world.physics().Raycast({{0, 0, 0}, {0, 0, length}}, 2.0f)) << length;
  }
  // A zero vector cannot be normalised, so it has to end as a miss.
  EXPECT_FALSE(world.physics().Raycast({{0, 0, 0}, {0, 0, 0}})) << "no direction, no hit";
}

TEST_F(CorePhysicsTest, MovesAreSeenByTheNextCastButCameraMovesChangeNoGeometry) {
  GameObject& rig = world.CreateObject("rig");
  BoxCollider& a = Box("a", {0, 0, 3}, glm::vec3(1.0f), &rig);
  BoxCollider& b = Box("b", {0, 0, 6});
  GameObject& camObject = world.CreateObject("camera");
  Camera& camera = camObject.AddComponent<Camera>();
  world.FinishLoading();
  EXPECT_EQ(Hit(alongZ), &a);

  // Only compared for equality later on; the test relies on no particular value or step size.
  const std::uint64_t before = world.geometryVersion();
  for (int i = 0; i < 10; ++i) {
    // The camera object has no collider, so moving it must leave the version alone.
    camera.transform().SetPosition({float(i), 2, -5});
    camera.transform().SetRotation(EulerDegrees(10, float(i) * 30));
  }
  EXPECT_EQ(world.geometryVersion(), before);

  a.transform().SetLocalPosition({5, 0, 3});
  EXPECT_NE(world.geometryVersion(), before);
  EXPECT_EQ(Hit(alongZ), &b);
  rig.transform().SetLocalPosition({-5, 0, 0});  // the parent brings it back
  // The collider's own position is unchanged here. Its world x is -5 + 5 = 0, so a parent's move
  // has to reach the tree as well.
  EXPECT_EQ(Hit(alongZ), &a);
  b.transform().SetLocalPosition({0, 0, 1});
  EXPECT_EQ(Hit(alongZ), &b);
  // A collider made after casts were made is found too.
  BoxCollider& late = Box("late", {0, 0, 0.3f}, glm::vec3(0.2f));
  // Its near face at 0.2 comes before b's at 0.5. Its size was set after the component was added,
  // and the cast uses that size.
  EXPECT_EQ(Hit(alongZ), &late);
}

// The slab test in the collider's own space, over every collider: the reference for the tree.
std::optional<float> BruteForce(const std::vector<BoxCollider*>& boxes, const Ray& ray,
                                BoxCollider** which) {
  std::optional<float> best;
  // Normalised in world space, before the change to local space, so that the results are world
  // distances.
  const glm::vec3 dir = glm::normalize(ray.direction);
  for (BoxCollider* c : boxes) {
    const GameObject& go = c->gameObject();
    // Mirrors what a cast with the default mask skips; the two must agree or the comparison is
    // meaningless.
    if (!c->enabled() || !go.activeInHierarchy() || go.layer() == kIgnoreRaycastLayer) continue;
    const glm::mat4 toLocal = c->transform().worldToLocal();
    // w = 1 applies the translation to the origin; w = 0 below leaves it out for the direction.
    // The local direction is not normalised again: under a scale of 0.2 its length is 5, which
    // cancels the scale in t.
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1));
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(dir, 0));
    // Starting at 0 drops boxes behind the origin and gives distance 0 when the origin is inside a
    // box.
    float lo = 0.0f, hi = std::numeric_limits<float>::infinity();
    bool miss = false;
    for (int a = 0; a < 3 && !miss; ++a) {
      const float min = c->center[a] - c->size[a] / 2, max = c->center[a] + c->size[a] / 2;
      // Parallel to this pair of faces: dividing would blow up, and the ray is between them either
      // everywhere or nowhere.
      if (std::abs(d[a]) < 1e-12f) {
        miss = o[a] < min || o[a] > max;
        continue;
      }
      float t1 = (min - o[a]) / d[a], t2 = (max - o[a]) / d[a];
      // A negative direction component meets the max face first, so the two are put in order.
      if (t1 > t2) std::swap(t1, t2);
      // The ray is inside the box from its last entry to its first exit; if the entry comes later,
      // it misses.
      lo = std::max(lo, t1);
      hi = std::min(hi, t2);
      miss = lo > hi;
    }
    if (miss) continue;
    if (!best || lo < *best) {  // d is in world units per local unit, so t is a world distance
      best = lo;
      *which = c;
    }
  }
  return best;
}

TEST_F(CorePhysicsTest, TreeAgreesWithBruteForceOnThousandsOfThinCells) {
  // 48 panels of 8 x 8 cells 0.2 apart, turned every way, like the faces of a character.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<BoxCollider*> boxes;
  // Each panel moves and turns its cells through the parent, so the tree is tested on world
  // transforms made of two levels.
  for (int p = 0; p < 48; ++p) {
    GameObject& panel = world.CreateObject("panel");
    panel.transform().SetLocalPosition({u(rng) * 2, u(rng) * 3, u(rng) * 1});
    panel.transform().SetLocalRotation(EulerDegrees(u(rng) * 180, u(rng) * 180, u(rng) * 180));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // Offsets run from -0.7 to 0.7 around the panel's centre. Cells are 0.2 wide once scaled,
        // so neighbours share an edge.
        BoxCollider& cell =
            Box("cell", {(x - 3.5f) * 0.2f, (y - 3.5f) * 0.2f, 0}, {1, 1, 0.01f}, &panel);
        cell.transform().SetLocalScale({0.2f, 0.2f, 0.2f});
        if ((x + y + p) % 17 == 0) cell.gameObject().SetLayer(kIgnoreRaycastLayer);
        if ((x * y + p) % 23 == 0) cell.gameObject().SetActive(false);
        boxes.push_back(&cell);
      }
    // Switches off panels 5, 16, 27 and 38 as a whole, which hides cells whose own objects may be
    // active.
    if (p % 11 == 5) panel.SetActive(false);
  }
  world.FinishLoading();
  ASSERT_EQ(boxes.size(), 3072u);

  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    // Starts 12 units out, beyond the reach of every panel, so no ray begins inside a cell.
    const glm::vec3 from = glm::normalize(glm::vec3(u(rng), u(rng), u(rng))) * 12.0f;
    const glm::vec3 to{u(rng) * 2, u(rng) * 3, u(rng)};
    // Half the rays with a direction that is not unit length.
    const Ray ray{from, (to - from) * (i % 2 ? 1.0f / glm::length(to - from) : 0.02f)};
    // Reset for each ray, because BruteForce writes it only when something is hit.
    BoxCollider* want = nullptr;
    const std::optional<float> wantT = BruteForce(boxes, ray, &want);
    const auto got = world.physics().Raycast(ray);
    // Hit or miss must agree first; only then is there a distance on both sides to compare.
    ASSERT_EQ(got.has_value(), wantT.has_value()) << "ray " << i;
    if (!got) continue;
    ++hits;
    EXPECT_NEAR(got->distance, *wantT, 1e-3f) << "ray " << i;
    // Cells may touch: another cell at the same distance is as good an answer.
    if (got->collider != want) {
      EXPECT_NEAR(got->distance, *wantT, 1e-4f) << "ray " << i;
    }
    EXPECT_NEAR(glm::distance(got->point, ray.origin), got->distance, 1e-3f);
  }
  // Guards the comparison itself: if nearly all rays missed, both sides would agree without
  // testing the distances.
  EXPECT_GT(hits, 500) << "the rays should mostly meet the cells";
}

}  // namespace
}  // namespace engine
