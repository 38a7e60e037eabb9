#include "engine/render/MeshBatcher.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/World.h"

namespace engine {

void MeshBatcher::WriteSlot(std::size_t index) {
  Slot& s = slots_[index];
  BatchVertex* v = &vertices_[index * Mesh::kVertexCount];
  s.visible = s.renderer->visible();
  if (!s.visible) {
    for (std::size_t k = 0; k < Mesh::kVertexCount; ++k) v[k] = BatchVertex{0, 0, 0, {}};
    s.meshVersion = s.renderer->filter() && s.renderer->filter()->sharedMesh
                        ? s.renderer->filter()->sharedMesh->version()
                        : 0;
  } else {
    const Mesh& mesh = *s.renderer->filter()->sharedMesh;
    const glm::mat4& m = s.renderer->transform().localToWorld();
    for (std::size_t k = 0; k < Mesh::kVertexCount; ++k) {
      const glm::vec3 p = glm::vec3(m * glm::vec4(mesh.vertices()[k], 1.0f));
      v[k] = BatchVertex{p.x, p.y, p.z, ToRgba8(mesh.colors()[k])};
    }
    s.meshVersion = mesh.version();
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
      slots_.push_back({renderers[i], 0, false});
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
    Slot& s = slots_[i];
    if (rewriteAll) {
      WriteSlot(i);
      continue;
    }
    if (activity && s.renderer->visible() != s.visible) {
      WriteSlot(i);
      continue;
    }
    if (s.visible && s.renderer->filter()->sharedMesh->version() != s.meshVersion) WriteSlot(i);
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
