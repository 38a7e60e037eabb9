// Placement through a hierarchy, Euler read-back, and the camera's screen conventions that
// picking and orbiting rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {
namespace {

// Checks placement against positions worked out by hand in small parented worlds, then checks a
// camera by sending points to the screen and rays back out. The transform tests each build their
// own World, set local or world values on a chain of objects and read the result at the far end.
// The camera tests share a fixture that holds one camera, move it through the same table of poses
// and set the window size before projecting anything. Rotations are compared by their effect on
// vectors and angles by their gap round the circle, so different spellings of one orientation
// count as equal.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tol, const char* what = "") {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Two rotations are the same when they turn every axis the same way.
void ExpectSameRotation(const glm::quat& got, const glm::quat& want, const char* what = "") {
  // Comparing quaternion components would not do: q and -q are the same rotation with opposite
  // signs.
  for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
    ExpectNear(got * axis, want * axis, 1e-4f, what);
}

// Difference of two angles in degrees, the short way round.
float AngleGap(float a, float b) {
  // fmod drops whole turns, and the smaller of the two arcs is taken: 350 and 10 differ by 340, so
  // the gap is min(340, 20) = 20.
  float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// The quarter turns and whole-number scales let each expected value be followed by hand. A parent
// applies its scale first, then its rotation, then its position.
TEST(CoreTransformTest, WorldPlacementThroughScaledRotatedParents) {
  World world;
  GameObject& top = world.CreateObject("top");
  GameObject& mid = world.CreateObject("mid", &top);
  GameObject& leaf = world.CreateObject("leaf", &mid);
  top.transform().SetLocalPosition({1, 2, 3});
  top.transform().SetLocalRotation(EulerDegrees(0, 90));  // +x turns to -z
  top.transform().SetLocalScale({2, 2, 2});
  mid.transform().SetLocalPosition({1, 0, 0});
  mid.transform().SetLocalRotation(EulerDegrees(0, 90));
  leaf.transform().SetLocalPosition({0, 1, 1});
  leaf.transform().SetLocalScale({3, 1, 1});

  // mid's offset (1, 0, 0) is doubled by top to (2, 0, 0), turned to (0, 0, -2) and added to (1,
  // 2, 3).
  ExpectNear(mid.transform().position(), {1, 2, 1}, 1e-5f, "mid");
  // mid has turned half round: leaf's offset (0, 1, 1) becomes (0, 1, -1), doubled by top.
  ExpectNear(leaf.transform().position(), {1, 4, -1}, 1e-5f, "leaf");
  // Two quarter turns about y add up to 180 degrees; the scales on the way must not leak into the
  // rotation.
  ExpectSameRotation(leaf.transform().rotation(), EulerDegrees(0, 180), "leaf rotation");
  // leaf's own x scale of 3, then top's 2, pointing along world -x.
  ExpectNear(leaf.transform().TransformPoint({1, 0, 0}), {-5, 4, -1}, 1e-4f, "point");
  // A direction is turned but neither moved nor scaled, so it keeps length 1 although top doubles
  // everything below it.
  ExpectNear(leaf.transform().TransformDirection({0, 0, 1}), {0, 0, -1}, 1e-5f, "direction");

  // Cached matrices follow every ancestor's change.
  top.transform().SetLocalPosition({0, 0, 0});
  // Same offset from top as before, (0, 2, -4), now without top's (1, 2, 3). Only the grandparent
  // was touched, so a stale matrix in leaf would still give (1, 4, -1).
  ExpectNear(leaf.transform().position(), {0, 2, -4}, 1e-5f, "after the top moved");
  // Without mid's turn leaf sits at (1, 1, 1) in top's space, doubled to (2, 2, 2) and turned by
  // top to (2, 2, -2).
  mid.transform().SetLocalRotation(EulerDegrees(0, 0));
  ExpectNear(leaf.transform().position(), {2, 2, -2}, 1e-5f, "after mid turned");
}

// The parent is moved, turned about three axes and scaled differently on each, so a world setter
// that fails to undo any one of these lands in the wrong place.
TEST(CoreTransformTest, WorldSettersUnderARotatedScaledParent) {
  World world;
  GameObject& parent = world.CreateObject("parent");
  GameObject& child = world.CreateObject("child", &parent);
  parent.transform().SetLocalPosition({-3, 1, 4});
  parent.transform().SetLocalRotation(EulerDegrees(30, 60, 10));
  parent.transform().SetLocalScale({2, 0.5f, 1.5f});

  const glm::vec3 target{5, -2, 7};
  child.transform().SetPosition(target);
  ExpectNear(child.transform().position(), target, 1e-4f, "position");
  const glm::quat want = EulerDegrees(-20, 135, 5);
  child.transform().SetRotation(want);
  ExpectSameRotation(child.transform().rotation(), want, "rotation");
  // Setting the rotation leaves the position alone.
  ExpectNear(child.transform().position(), target, 1e-4f, "position after rotation");
}

// Angles may go in negative or beyond a full turn but must read back in [0, 360). At pitch 90 or
// -90 yaw and roll turn about the same axis, so many pairs fit; the table expects the one with
// roll 0.
TEST(CoreTransformTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    glm::vec3 in, want;
  };
  const Case cases[] = {
      {{10, 25, 0}, {10, 25, 0}},         {{-10, 0, 0}, {350, 0, 0}},
      {{0, 370, 0}, {0, 10, 0}},          {{45, 200, 0}, {45, 200, 0}},
      {{90, 30, 0}, {90, 30, 0}},         {{-90, 300, 0}, {270, 300, 0}},
      {{20, -40, 15}, {20, 320, 15}},     {{0, 0, 0}, {0, 0, 0}},
      {{-0.001f, -0.001f, 0}, {0, 0, 0}},
  };
  World world;
  GameObject& go = world.CreateObject("go");
  for (const Case& c : cases) {
    go.transform().SetLocalRotation(EulerDegrees(c.in.x, c.in.y, c.in.z));
    const glm::vec3 e = go.transform().eulerAngles();
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(e[a], 0.0f) << c.in.x << "," << c.in.y;
      EXPECT_LT(e[a], 360.0f) << c.in.x << "," << c.in.y;
      // The gap is used because a tiny negative angle may read as 359.999, which is 0.001 away
      // from the wanted 0, not 359.999.
      EXPECT_LT(AngleGap(e[a], c.want[a]), 0.05f) << "axis " << a << " of (" << c.in.x << ","
                                                  << c.in.y << "," << c.in.z << ") read " << e[a];
    }
  }
  // Through a parent: the world rotation is read.
  GameObject& child = world.CreateObject("child", &go);
  // Replaces the last table case on the parent. Yaw 30 above pitch 10 is the order EulerDegrees
  // combines them in, so the world angles read back as the plain pair.
  go.transform().SetLocalRotation(EulerDegrees(0, 30));
  child.transform().SetLocalRotation(EulerDegrees(10, 0));
  const glm::vec3 e = child.transform().eulerAngles();
  EXPECT_LT(AngleGap(e.x, 10), 0.05f);
  EXPECT_LT(AngleGap(e.y, 30), 0.05f);
}

TEST(CoreTransformTest, WorldVersionMovesOnWithEveryPlacementChange) {
  World world;
  GameObject& busy = world.CreateObject("busy");
  GameObject& quiet = world.CreateObject("quiet");
  GameObject& top = world.CreateObject("top");
  GameObject& leaf = world.CreateObject("leaf", &busy);
  // Gives busy more changes than quiet, five against four, so a version built from counting the
  // parent's changes could fall back to an old number when leaf moves across.
  for (int i = 0; i < 5; ++i) busy.transform().SetLocalPosition({float(i), 0, 0});
  for (int i = 0; i < 4; ++i) quiet.transform().SetLocalPosition({0, float(i), 0});

  std::vector<std::uint64_t> seen{leaf.transform().worldVersion()};
  auto changed = [&](const char* what) {
    const std::uint64_t v = leaf.transform().worldVersion();
    // Compared with each version seen so far, not just the last: a value that returns later would
    // make a cache keyed on it take old data for current.
    for (std::uint64_t old : seen) EXPECT_NE(v, old) << what << " gave a version seen before";
    seen.push_back(v);
  };
  leaf.transform().SetLocalPosition({0, 0, 1});
  changed("own move");
  busy.transform().SetLocalRotation(EulerDegrees(0, 10));
  changed("parent turn");
  // To a parent that changed less often than the old one.
  leaf.transform().SetParent(&quiet.transform());
  changed("re-parent");
  quiet.transform().SetParent(&top.transform());
  changed("parent re-parented");
  top.transform().SetLocalScale({2, 2, 2});
  changed("grandparent scale");

  const std::uint64_t v = leaf.transform().worldVersion();
  (void)leaf.transform().position();
  (void)leaf.transform().localToWorld();
  // Reads may refresh cached matrices, but that is no change of placement.
  EXPECT_EQ(leaf.transform().worldVersion(), v) << "reading must not change the version";
}

// --- Camera ---

struct Pose {
  glm::vec3 position;
  glm::vec3 euler;  // pitch, yaw, roll
};

// One world with a single camera, loaded before the test body runs. Tests set the screen size
// themselves.
class CoreCameraTest : public ::testing::Test {
 protected:
  CoreCameraTest() {
    GameObject& go = world.CreateObject("camera");
    camera = &go.AddComponent<Camera>();
    world.FinishLoading();
  }
  void Place(const Pose& p) {
    camera->transform().SetPosition(p.position);
    camera->transform().SetRotation(EulerDegrees(p.euler.x, p.euler.y, p.euler.z));
  }
  World world;
  // Points into the component that AddComponent made in world; the fixture does not delete it.
  Camera* camera;
};

// Covers plain offsets, yaw, steep pitch and roll. The first entry has to stay unrotated at the
// origin, because RightIsRightAndUpIsUp ends on fixed world points that assume it.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},     {{0, 0, -10}, {0, 0, 0}},  {{3, 1, -2}, {0, 90, 0}},
    {{-1, 5, 4}, {35, 200, 0}}, {{0, 2, 0}, {-60, 45, 0}}, {{2, -3, 1}, {15, 300, 25}},
};

TEST_F(CoreCameraTest, RightIsRightAndUpIsUp) {
  world.screen().size = {960, 720};
  EXPECT_EQ(world.mainCamera(), camera);
  for (const Pose& pose : kPoses) {
    Place(pose);
    const glm::quat r = camera->transform().rotation();
    const glm::vec3 ahead = pose.position + r * glm::vec3(0, 0, 5);
    const glm::vec3 centre = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 480.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-3f) << "depth along the view";
    // Along the camera's own right and up, which for an unrotated camera are +x and +y.
    const glm::vec3 right = camera->WorldToScreenPoint(ahead + r * glm::vec3(1, 0, 0));
    const glm::vec3 up = camera->WorldToScreenPoint(ahead + r * glm::vec3(0, 1, 0));
    // One unit sideways at depth 5 in a 720-pixel-high window moves 360 / 5 = 72 pixels divided by
    // the tangent of half the field of view, so 10 is a loose bound that mainly fixes the sign.
    EXPECT_GT(right.x, 480.0f + 10.0f);
    EXPECT_NEAR(right.y, 360.0f, 0.01f);
    EXPECT_LT(up.y, 360.0f - 10.0f) << "window pixels grow downwards";
    EXPECT_NEAR(up.x, 480.0f, 0.01f);
  }
  // The plain statement for an unrotated camera.
  Place(kPoses[0]);
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 5}).x, 480.0f);
  EXPECT_LT(camera->WorldToScreenPoint({0, 1, 5}).y, 360.0f);
  EXPECT_LT(camera->WorldToScreenPoint({-1, -1, 5}).x, 480.0f);
  EXPECT_GT(camera->WorldToScreenPoint({-1, -1, 5}).y, 360.0f);
}

TEST_F(CoreCameraTest, RayThroughCentreAndEdgesFollowsTheFieldOfView) {
  for (glm::ivec2 size : {glm::ivec2(960, 720), glm::ivec2(1920, 1080), glm::ivec2(400, 800)}) {
    world.screen().size = size;
    const float aspect = float(size.x) / float(size.y);
    for (const Pose& pose : kPoses) {
      Place(pose);
      const glm::vec3 forward = camera->transform().rotation() * glm::vec3(0, 0, 1);
      const Ray centre = camera->ScreenPointToRay(glm::vec2(size) * 0.5f);
      ExpectNear(centre.direction, forward, 1e-4f, "centre ray");
      EXPECT_NEAR(glm::length(centre.direction), 1.0f, 1e-5f);
      // Lets the ray start at the camera or on the near plane straight ahead, with 1% for
      // rounding.
      EXPECT_LT(glm::distance(centre.origin, pose.position), camera->nearClip * 1.01f);

      const float halfV = glm::radians(camera->fieldOfView) * 0.5f;
      const Ray top = camera->ScreenPointToRay({size.x * 0.5f, 0.0f});
      // The field of view is vertical: the top edge, y = 0, lies half of it away from forward
      // whatever the window's shape.
      EXPECT_NEAR(std::acos(glm::dot(top.direction, forward)), halfV, 1e-3f);
      const Ray left = camera->ScreenPointToRay({0.0f, size.y * 0.5f});
      // The sideways half angle follows from the aspect ratio through the tangent, not in
      // proportion. With a vertical view of 90 degrees, a 400x800 window would give atan(0.5 * 1),
      // about 26.6 degrees.
      EXPECT_NEAR(std::acos(glm::dot(left.direction, forward)), std::atan(aspect * std::tan(halfV)),
                  1e-3f);
    }
  }
}

TEST_F(CoreCameraTest, ScreenRayPassesThroughTheProjectedPoint) {
  // A fixed seed, so a failure comes back with the same points on the next run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (glm::ivec2 size :
       {glm::ivec2(960, 720), glm::ivec2(1920, 1080), glm::ivec2(400, 800), glm::ivec2(333, 77)}) {
    world.screen().size = size;
    for (const Pose& pose : kPoses) {
      Place(pose);
      const glm::quat r = camera->transform().rotation();
      for (int i = 0; i < 20; ++i) {
        // A point inside the view, 1 to 50 units away.
        const float depth = 1.0f + 49.0f * (unit(rng) * 0.5f + 0.5f);
        // Sideways offsets grow with depth, up to 0.4 of it, which keeps each point within about
        // 22 degrees of the view axis on either side.
        const glm::vec3 worldPoint = pose.position + r * glm::vec3(unit(rng) * 0.4f * depth,
                                                                   unit(rng) * 0.4f * depth, depth);
        const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
        const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
        const glm::vec3 toPoint = worldPoint - ray.origin;
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        // Taking away the part along the ray leaves the perpendicular distance to it; this needs a
        // direction of unit length.
        const float miss = glm::length(toPoint - along * ray.direction);
        // The tolerance grows with distance, as rounding in the direction does: 0.0002 units at
        // depth 1, 0.0051 at depth 50.
        EXPECT_LT(miss, 1e-4f * depth + 1e-4f)
            << "window " << size.x << "x" << size.y << " depth " << depth;
      }
    }
  }
}

}  // namespace
}  // namespace engine
