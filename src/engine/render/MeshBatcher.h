#pragma once
// Draws every MeshRenderer of a World as quads of one vertex buffer in a single draw call.
// Each renderer owns a slot of four vertices in world space. Per frame only the slots whose
// mesh changed (a painted cell) or whose visibility changed are rewritten, and consecutive
// dirty slots go up in one upload; the whole buffer is rebuilt only when renderers are added
// or something that carries geometry moved. Hidden quads collapse to a point.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace engine {

class World;
class Mesh;
class MeshRenderer;

class MeshBatcher {
 public:
  struct Stats {
    std::size_t quads = 0;
    std::size_t uploadedVertices = 0;  // this frame
    std::size_t uploads = 0;           // upload calls this frame
    std::size_t drawCalls = 0;
  };

  // Brings the buffer up to date and draws it with the given view-projection.
  void Draw(World& world, GraphicsDevice& device, const glm::mat4& viewProjection);
  // Only the update half of Draw (for benchmarks and tests).
  void Sync(World& world, GraphicsDevice& device);
  const Stats& stats() const { return stats_; }

 private:
  struct Slot {
    MeshRenderer* renderer;
    const Mesh* mesh;  // the filter's mesh when the slot was written, null if none
    std::uint64_t meshVersion;
    bool visible;
  };
  // The renderer's current mesh, or null.
  static const Mesh* CurrentMesh(const MeshRenderer& r);
  void WriteSlot(std::size_t index);
  void UploadDirty(GraphicsDevice& device);

  std::vector<Slot> slots_;
  std::vector<BatchVertex> vertices_;
  std::vector<std::uint8_t> dirty_;
  std::uint64_t geometryVersion_ = ~0ull;
  std::uint64_t activityVersion_ = ~0ull;
  Stats stats_;
};

}  // namespace engine
