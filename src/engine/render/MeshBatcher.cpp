#include "engine/render/MeshBatcher.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/World.h"

namespace engine {

const Mesh* MeshBatcher::CurrentMesh(const MeshRenderer& r) {
  // The cached filter first: this runs for every quad every frame.
  const MeshFilter* f = r.filter_ ? r.filter_ : r.filter();
  return f ? f->sharedMesh.get() : nullptr;
}

void MeshBatcher::WriteSlot(std::size_t index) {
  Slot& s = slots_[index];
  BatchVertex* v = &vertices_[index * Mesh::kVertexCount];
  s.visible = s.renderer->visible();
  s.mesh = CurrentMesh(*s.renderer);
  s.meshVersion = s.mesh ? s.mesh->version() : 0;
  if (!s.visible) {
    for (std::size_t k = 0; k < Mesh::kVertexCount; ++k) v[k] = BatchVertex{0, 0, 0, {}};
  } else {
    const Mesh& mesh = *s.mesh;
    const glm::mat4& m = s.renderer->transform().localToWorld();
    for (std::size_t k = 0; k < Mesh::kVertexCount; ++k) {
      const glm::vec3 p = glm::vec3(m * glm::vec4(mesh.vertices()[k], 1.0f));
      v[k] = BatchVertex{p.x, p.y, p.z, ToRgba8(mesh.colors()[k])};
    }
  }
  dirty_[index] = 1;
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

void MeshBatcher::Sync(World& world, GraphicsDevice& device) {
  stats_.uploadedVertices = stats_.uploads = stats_.drawCalls = 0;
  const auto& renderers = world.meshRenderers();
  bool rewriteAll = false;
  if (renderers.size() != slots_.size()) {
    for (std::size_t i = slots_.size(); i < renderers.size(); ++i) {
      renderers[i]->slot_ = static_cast<std::int64_t>(i);
      slots_.push_back({renderers[i], nullptr, 0, false});
    }
    vertices_.resize(slots_.size() * Mesh::kVertexCount);
    dirty_.assign(slots_.size(), 0);
    device.ResizeQuadBuffer(slots_.size());
    rewriteAll = true;
  }
  if (world.geometryVersion() != geometryVersion_) rewriteAll = true;
  const bool activity = world.activityVersion() != activityVersion_;
  geometryVersion_ = world.geometryVersion();
  activityVersion_ = world.activityVersion();

  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (rewriteAll) {
      WriteSlot(i);
      continue;
    }
    // Flags can only change visibility when the activity version moved; the mesh is checked
    // every frame, as a filter can be handed another mesh, or none, without any flag moving.
    const Slot& s = slots_[i];
    const Mesh* mesh = CurrentMesh(*s.renderer);
    if ((activity && s.renderer->visible() != s.visible) || mesh != s.mesh ||
        (mesh && mesh->version() != s.meshVersion))
      WriteSlot(i);
  }
  UploadDirty(device);
  stats_.quads = slots_.size();
}

void MeshBatcher::Draw(World& world, GraphicsDevice& device, const glm::mat4& viewProjection) {
  Sync(world, device);
  if (!slots_.empty()) {
    device.DrawQuads(viewProjection, slots_.size());
    stats_.drawCalls = 1;
  }
}

}  // namespace engine
