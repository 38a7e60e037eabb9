#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/World.h"

namespace engine {

const Mesh* MeshBatcher::CurrentMesh(const MeshRenderer& r) {
  // The cached filter first: this runs for every quad every frame.
  const MeshFilter* f = r.filter_ ? r.filter_ : r.filter();
  return f ? f->sharedMesh.get() : nullptr;
}

bool MeshBatcher::WriteSlot(std::size_t index) {
  Slot& s = slots_[index];
  const bool wasVisible = s.visible;
  s.visible = s.renderer->visible();
  if (s.visible != wasVisible) runsDirty_ = true;
  s.mesh = CurrentMesh(*s.renderer);
  s.meshVersion = s.mesh ? s.mesh->version() : 0;
  BatchVertex quad[Mesh::kVertexCount];
  if (!s.visible) {
    for (std::size_t k = 0; k < Mesh::kVertexCount; ++k) quad[k] = BatchVertex{0, 0, 0, {}};
  } else {
    const Mesh& mesh = *s.mesh;
    const glm::mat4& m = s.renderer->transform().localToWorld();
    for (std::size_t k = 0; k < Mesh::kVertexCount; ++k) {
      const glm::vec3 p = glm::vec3(m * glm::vec4(mesh.vertices()[k], 1.0f));
      quad[k] = BatchVertex{p.x, p.y, p.z, ToRgba8(mesh.colors()[k])};
    }
  }
  BatchVertex* v = &vertices_[index * Mesh::kVertexCount];
  if (std::memcmp(v, quad, sizeof quad) == 0) return false;
  for (std::size_t k = 0; k < Mesh::kVertexCount; ++k)
    if (std::memcmp(&v[k], &quad[k], 3 * sizeof(float)) != 0) positionsMoved_ = true;
  std::memcpy(v, quad, sizeof quad);
  dirty_[index] = 1;
  return true;
}

void MeshBatcher::UploadDirty(GraphicsDevice& device) {
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n;) {
    if (!dirty_[i]) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && dirty_[j]) dirty_[j++] = 0;
    const std::size_t first = i * Mesh::kVertexCount, count = (j - i) * Mesh::kVertexCount;
    device.UploadVertices(first, std::span<const BatchVertex>(&vertices_[first], count));
    stats_.uploadedVertices += count;
    ++stats_.uploads;
    i = j;
  }
}

bool MeshBatcher::Sync(World& world, GraphicsDevice& device) {
  stats_.uploadedVertices = stats_.uploads = stats_.drawCalls = 0;
  const auto& renderers = world.meshRenderers();
  bool rewriteAll = false, changed = false;
  if (renderers.size() != slots_.size()) {
    for (std::size_t i = slots_.size(); i < renderers.size(); ++i) {
      renderers[i]->slot_ = static_cast<std::int64_t>(i);
      slots_.push_back({renderers[i], nullptr, 0, false});
    }
    // New slots start as NaN so that the compare in WriteSlot sees every one of them change
    // (a collapsed quad is all zeros).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    vertices_.resize(slots_.size() * Mesh::kVertexCount, BatchVertex{nan, nan, nan, {}});
    dirty_.assign(slots_.size(), 0);
    device.ResizeQuadBuffer(slots_.size());
    rewriteAll = changed = true;
    // The device's buffer is new and undefined: every slot goes up again.
    std::fill(dirty_.begin(), dirty_.end(), std::uint8_t{1});
  }
  if (world.geometryVersion() != geometryVersion_) rewriteAll = true;
  const bool activity = world.activityVersion() != activityVersion_;
  geometryVersion_ = world.geometryVersion();
  activityVersion_ = world.activityVersion();

  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (rewriteAll) {
      changed |= WriteSlot(i);
      continue;
    }
    // Flags can only change visibility when the activity version moved; the mesh is checked
    // every frame, as a filter can be handed another mesh, or none, without any flag moving.
    const Slot& s = slots_[i];
    const Mesh* mesh = CurrentMesh(*s.renderer);
    if ((activity && s.renderer->visible() != s.visible) || mesh != s.mesh ||
        (mesh && mesh->version() != s.meshVersion))
      changed |= WriteSlot(i);
  }
  UploadDirty(device);
  // Colours alone move neither the runs nor the box.
  if (runsDirty_ || positionsMoved_) {
    RebuildRuns();
    RebuildBounds();
  }
  stats_.quads = slots_.size();
  return changed;
}

void MeshBatcher::RebuildBounds() {
  bounds_ = {};
  for (const PlaneRun& plane : runs_) {
    const QuadRun& run = plane.quads;
    const BatchVertex* v = &vertices_[run.first * Mesh::kVertexCount];
    for (std::size_t k = 0; k < run.count * Mesh::kVertexCount; ++k) {
      const glm::vec3 p(v[k].x, v[k].y, v[k].z);
      bounds_.min = bounds_.any ? glm::min(bounds_.min, p) : p;
      bounds_.max = bounds_.any ? glm::max(bounds_.max, p) : p;
      bounds_.any = true;
    }
  }
}

namespace {

// The plane of a quad (world space), from its first triangle; false when it has none.
bool PlaneOf(const BatchVertex* q, glm::vec3& normal, float& offset) {
  const glm::vec3 a(q[0].x, q[0].y, q[0].z), b(q[1].x, q[1].y, q[1].z), c(q[2].x, q[2].y, q[2].z);
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float length = glm::length(n);
  if (!(length > 1e-12f)) return false;
  normal = n / length;
  offset = glm::dot(normal, a);
  return true;
}

bool SamePlane(const glm::vec3& n1, float d1, const glm::vec3& n2, float d2) {
  return glm::dot(n1, n2) > 0.99999f && std::abs(d1 - d2) <= 1e-4f * (1.0f + std::abs(d1));
}

}  // namespace

void MeshBatcher::RebuildRuns() {
  runsDirty_ = positionsMoved_ = false;
  runs_.clear();
  stats_.shownQuads = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].visible) continue;
    ++stats_.shownQuads;
    PlaneRun quad;
    quad.quads = {i, 1};
    quad.flat = PlaneOf(&vertices_[i * Mesh::kVertexCount], quad.normal, quad.offset);
    if (!runs_.empty()) {
      PlaneRun& last = runs_.back();
      if (last.quads.first + last.quads.count == i && last.flat && quad.flat &&
          SamePlane(last.normal, last.offset, quad.normal, quad.offset)) {
        ++last.quads.count;
        continue;
      }
    }
    runs_.push_back(quad);
  }
  stats_.runs = runs_.size();
}

void MeshBatcher::DrawSynced(GraphicsDevice& device, const glm::mat4& viewProjection) {
  drawRuns_.clear();
  stats_.drawnQuads = 0;
  for (const PlaneRun& plane : runs_) {
    if (plane.flat && FacesAway(plane, viewProjection)) continue;
    // Runs that the culling made neighbours are drawn as one.
    if (!drawRuns_.empty() && drawRuns_.back().first + drawRuns_.back().count == plane.quads.first)
      drawRuns_.back().count += plane.quads.count;
    else
      drawRuns_.push_back(plane.quads);
    stats_.drawnQuads += plane.quads.count;
  }
  if (!drawRuns_.empty()) {
    device.DrawQuads(viewProjection, std::span<const QuadRun>(drawRuns_));
    stats_.drawCalls = 1;
  }
}

bool MeshBatcher::FacesAway(const PlaneRun& plane, const glm::mat4& viewProjection) const {
  // The first triangle of the run's first quad as the GPU will see it: clockwise in
  // normalised device coordinates is its back, and every quad of a plane faces as it does,
  // as long as the triangle lies wholly in front of the eye (else the GPU decides).
  const BatchVertex* q = &vertices_[plane.quads.first * Mesh::kVertexCount];
  glm::vec2 ndc[3];
  for (int k = 0; k < 3; ++k) {
    const glm::vec4 clip = viewProjection * glm::vec4(q[k].x, q[k].y, q[k].z, 1.0f);
    if (!(clip.w > 1e-5f)) return false;
    ndc[k] = glm::vec2(clip) / clip.w;
  }
  const glm::vec2 e1 = ndc[1] - ndc[0], e2 = ndc[2] - ndc[0];
  const float area = e1.x * e2.y - e1.y * e2.x;
  return area < -1e-9f;
}

void MeshBatcher::Draw(World& world, GraphicsDevice& device, const glm::mat4& viewProjection) {
  Sync(world, device);
  DrawSynced(device, viewProjection);
}

}  // namespace engine
