#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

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
  entries_.reserve(colliders_.size());
  for (BoxCollider* c : colliders_) {
    const glm::mat4& m = c->transform().localToWorld();
    const glm::vec3 half = glm::abs(c->size) * 0.5f;
    // The world box of the turned box: its centre, and along each world axis the reach of the
    // three turned half sides (the same as the corners' bounds, at an eighth of the work).
    const glm::vec3 mid = glm::vec3(m * glm::vec4(c->center, 1.0f));
    glm::vec3 reach;
    for (int r = 0; r < 3; ++r)
      reach[r] =
          std::abs(m[0][r]) * half.x + std::abs(m[1][r]) * half.y + std::abs(m[2][r]) * half.z;
    entries_.push_back({c, glm::inverse(m), mid - reach, mid + reach, mid});
  }
  const int n = static_cast<int>(entries_.size());
  order_.clear();
  for (int i = 0; i < n; ++i)
    order_.push_back({entries_[i].lo, entries_[i].hi, entries_[i].centroid, i});
  if (n > 0) Build(0, n);
  // Lay the entries out in leaf order: a leaf's entries then sit side by side.
  std::vector<Entry> laidOut;
  laidOut.reserve(entries_.size());
  for (const Bounds& b : order_) laidOut.push_back(entries_[b.entry]);
  entries_.swap(laidOut);
  treeDirty_ = false;
  builtGeometryVersion_ = world_.geometryVersion();
}

int Physics::Build(int first, int count) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-lo);
  glm::vec3 clo = lo, chi = hi;
  for (int i = first; i < first + count; ++i) {
    const Bounds& e = order_[i];
    lo = glm::min(lo, e.lo);
    hi = glm::max(hi, e.hi);
    clo = glm::min(clo, e.centroid);
    chi = glm::max(chi, e.centroid);
  }
  nodes_[index].lo = lo;
  nodes_[index].hi = hi;
  if (count <= 4) {
    nodes_[index].first = first;
    nodes_[index].count = count;
    return index;
  }
  // Split at the median along the widest spread of centroids; the compact copies move, not the
  // entries with their matrices.
  const glm::vec3 ext = chi - clo;
  const int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
  const int half = count / 2;
  std::nth_element(
      order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
      [axis](const Bounds& a, const Bounds& b) { return a.centroid[axis] < b.centroid[axis]; });
  const int left = Build(first, half);
  const int right = Build(first + half, count - half);
  nodes_[index].left = left;
  nodes_[index].right = right;
  return index;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& rayIn, float maxDistance,
                                           std::uint32_t layerMask) {
  // Distances along the tree are ray parameters and are compared with world distances, so the
  // direction must be unit length whatever the caller built.
  const float length = glm::length(rayIn.direction);
  if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
  const Ray ray{rayIn.origin, rayIn.direction / length};
  if (treeDirty_ || builtGeometryVersion_ != world_.geometryVersion()) Rebuild();
  if (nodes_.empty()) return std::nullopt;
  std::optional<RaycastHit> best;
  float bestT = maxDistance;
  const glm::vec3 invDir = Inverse(ray.direction);
  // Nodes still to open, with the distance at which the ray enters them. The tree is
  // balanced, so its depth (and this stack) stays far below 64.
  struct Pending {
    int node;
    float t;
  };
  Pending stack[64];
  int top = 0;
  if (auto t = RayBox(ray.origin, invDir, nodes_[0].lo, nodes_[0].hi, bestT))
    stack[top++] = {0, *t};
  while (top > 0) {
    const Pending p = stack[--top];
    if (p.t > bestT) continue;  // a nearer hit turned up since it was queued
    const Node& n = nodes_[p.node];
    if (n.left >= 0) {
      auto tl = RayBox(ray.origin, invDir, nodes_[n.left].lo, nodes_[n.left].hi, bestT);
      auto tr = RayBox(ray.origin, invDir, nodes_[n.right].lo, nodes_[n.right].hi, bestT);
      // The nearer child goes on top: opened first, its hits let the other be skipped.
      if (tl && tr && *tl < *tr) {
        stack[top++] = {n.right, *tr};
        stack[top++] = {n.left, *tl};
      } else {
        if (tl) stack[top++] = {n.left, *tl};
        if (tr) stack[top++] = {n.right, *tr};
      }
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
