#pragma once
// Hit shapes and ray casts. Colliders are boxes in their object's local space. Casts test the
// colliders whose objects are active in the hierarchy and whose component is enabled, on the
// layers of the mask, and return the nearest hit. A bounding-volume tree over the colliders'
// world boxes is rebuilt when a transform or the set of colliders changes, so a cast into the
// thousands of cells of the model visits only the few near the ray.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Pool.h"

namespace engine {

class World;

class BoxCollider : public Component {
  VX_COPYABLE_COMPONENT(BoxCollider)
  VX_POOLED(BoxCollider)

 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

 protected:
  void OnCreate() override;
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  glm::vec3 point{0.0f};  // world
  float distance = 0.0f;  // world units from the ray origin
};

// Every layer but the one that casts skip.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

class Physics {
 public:
  explicit Physics(World& world) : world_(world) {}

  // `ray.direction` need not be unit length; a zero direction hits nothing.
  std::optional<RaycastHit> Raycast(const Ray& ray,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    std::uint32_t layerMask = kDefaultRaycastLayers);
  void Add(BoxCollider* c) {
    colliders_.push_back(c);
    treeDirty_ = true;
  }
  std::size_t colliderCount() const { return colliders_.size(); }

 private:
  struct Node {
    glm::vec3 lo, hi;
    int left = -1, right = -1;  // children, or -1 for a leaf
    int first = 0, count = 0;   // leaf range in order_, and in entries_ once built
  };
  struct Entry {
    BoxCollider* collider;
    glm::mat4 worldToLocal;
    glm::vec3 lo, hi, centroid;
  };
  void Rebuild();
  int Build(int first, int count);

  World& world_;
  std::vector<BoxCollider*> colliders_;
  std::vector<Entry> entries_;
  std::vector<Node> nodes_;
  // While building: each entry's world box in a compact copy, grouped by leaf as the tree grows.
  struct Bounds {
    glm::vec3 lo, hi, centroid;
    int entry;
  };
  std::vector<Bounds> order_;
  bool treeDirty_ = true;
  std::uint64_t builtGeometryVersion_ = ~0ull;
};

}  // namespace engine
