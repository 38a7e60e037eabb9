#include "engine/Physics.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

void BoxCollider::OnCreate() {
  gameObject().MarkHasGeometry();
  world().physics().Add(this);
}

namespace {

// Slab test of a ray against an axis-aligned box; the entry distance, or nullopt.
std::optional<float> RayBox(const glm::vec3& o, const glm::vec3& invDir, const glm::vec3& lo,
                            const glm::vec3& hi, float maxT) {
  float tmin = 0.0f, tmax = maxT;
  for (int a = 0; a < 3; ++a) {
    float t1 = (lo[a] - o[a]) * invDir[a];
    float t2 = (hi[a] - o[a]) * invDir[a];
    if (std::isnan(t1) || std::isnan(t2)) {  // ray in the slab's plane: inside or out
      if (o[a] < lo[a] || o[a] > hi[a]) return std::nullopt;
      continue;
    }
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  return tmin;
}

glm::vec3 Inverse(const glm::vec3& d) { return {1.0f / d.x, 1.0f / d.y, 1.0f / d.z}; }

}  // namespace

void Physics::Rebuild() {
  entries_.clear();
  nodes_.clear();
  for (BoxCollider* c : colliders_) {
    const glm::mat4& m = c->transform().localToWorld();
    const glm::vec3 half = c->size * 0.5f;
    glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-lo);
    for (int k = 0; k < 8; ++k) {
      const glm::vec3 corner = c->center + glm::vec3(k & 1 ? half.x : -half.x,
                                                     k & 2 ? half.y : -half.y,
                                                     k & 4 ? half.z : -half.z);
      const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    entries_.push_back({c, glm::inverse(m), lo, hi, (lo + hi) * 0.5f});
  }
  if (!entries_.empty()) Build(0, static_cast<int>(entries_.size()));
  treeDirty_ = false;
  builtGeometryVersion_ = world_.geometryVersion();
}

int Physics::Build(int first, int count) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-lo);
  glm::vec3 clo = lo, chi = hi;
  for (int i = first; i < first + count; ++i) {
    lo = glm::min(lo, entries_[i].lo);
    hi = glm::max(hi, entries_[i].hi);
    clo = glm::min(clo, entries_[i].centroid);
    chi = glm::max(chi, entries_[i].centroid);
  }
  nodes_[index].lo = lo;
  nodes_[index].hi = hi;
  if (count <= 4) {
    nodes_[index].first = first;
    nodes_[index].count = count;
    return index;
  }
  // Split at the median along the widest spread of centroids.
  const glm::vec3 ext = chi - clo;
  const int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
  const int half = count / 2;
  std::nth_element(entries_.begin() + first, entries_.begin() + first + half,
                   entries_.begin() + first + count, [axis](const Entry& a, const Entry& b) {
                     return a.centroid[axis] < b.centroid[axis];
                   });
  const int left = Build(first, half);
  const int right = Build(first + half, count - half);
  nodes_[index].left = left;
  nodes_[index].right = right;
  return index;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask) {
  if (treeDirty_ || builtGeometryVersion_ != world_.geometryVersion()) Rebuild();
  if (nodes_.empty()) return std::nullopt;
  std::optional<RaycastHit> best;
  float bestT = maxDistance;
  const glm::vec3 invDir = Inverse(ray.direction);
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[stack[--top]];
    auto t = RayBox(ray.origin, invDir, n.lo, n.hi, bestT);
    if (!t) continue;
    if (n.left >= 0) {
      stack[top++] = n.left;
      stack[top++] = n.right;
      continue;
    }
    for (int i = n.first; i < n.first + n.count; ++i) {
      const Entry& e = entries_[i];
      BoxCollider* c = e.collider;
      const GameObject& go = c->gameObject();
      if (!c->enabled() || !go.activeInHierarchy() || !(layerMask & (1u << go.layer()))) continue;
      // Exact test in the collider's own space.
      const glm::vec3 o = glm::vec3(e.worldToLocal * glm::vec4(ray.origin, 1.0f));
      const glm::vec3 d = glm::vec3(e.worldToLocal * glm::vec4(ray.direction, 0.0f));
      const glm::vec3 half = c->size * 0.5f;
      auto lt = RayBox(o, Inverse(d), c->center - half, c->center + half,
                       std::numeric_limits<float>::infinity());
      if (!lt) continue;
      const glm::vec3 world = c->transform().TransformPoint(o + d * *lt);
      const float dist = glm::length(world - ray.origin);
      if (dist <= bestT) {
        bestT = dist;
        best = RaycastHit{c, world, dist};
      }
    }
  }
  return best;
}

}  // namespace engine
