#pragma once
// Draws every MeshRenderer of a World as quads of one vertex buffer in a single draw call.
// Each renderer owns a slot of four vertices in world space. Per frame only the slots whose
// mesh changed (a painted cell) or whose visibility changed are rewritten, and consecutive
// dirty slots go up in one upload; the whole buffer is rebuilt only when renderers are added
// or something that carries geometry moved. Hidden quads collapse to a point, and the draw
// leaves them out: it draws the runs of shown slots (the hidden clothing layer's quads never
// reach the vertex stage). A run holds quads of one plane and one facing (the cells of a
// face), so a run that the view sees from behind is left out whole, as the GPU would cull
// each of its triangles after shading their vertices. A slot counts
// as changed only when its vertices do (a cell painted the colour it had moves its mesh's
// version but not the picture), which is how the Runner knows the model needs no redraw.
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
    std::size_t shownQuads = 0;  // in `runs` runs of one plane each
    std::size_t runs = 0;
    std::size_t drawnQuads = 0;  // of the last draw: the shown ones whose plane faces the view
    std::size_t uploadedVertices = 0;  // this frame
    std::size_t uploads = 0;           // upload calls this frame
    std::size_t drawCalls = 0;
  };

  // Brings the buffer up to date and draws it with the given view-projection.
  void Draw(World& world, GraphicsDevice& device, const glm::mat4& viewProjection);
  // The update half of Draw: true when what the buffer draws changed since the last Sync.
  bool Sync(World& world, GraphicsDevice& device);
  // The draw half: the buffer as the last Sync left it.
  void DrawSynced(GraphicsDevice& device, const glm::mat4& viewProjection);
  const Stats& stats() const { return stats_; }
  // The world-space box around every shown quad as of the last Sync; `any` false when none is.
  struct Bounds {
    bool any = false;
    glm::vec3 min{0.0f}, max{0.0f};
  };
  const Bounds& shownBounds() const { return bounds_; }

 private:
  struct Slot {
    MeshRenderer* renderer;
    const Mesh* mesh;  // the filter's mesh when the slot was written, null if none
    std::uint64_t meshVersion;
    bool visible;
  };
  // The renderer's current mesh, or null.
  static const Mesh* CurrentMesh(const MeshRenderer& r);
  // Rewrites the slot from its renderer; true when its vertices changed.
  bool WriteSlot(std::size_t index);
  void UploadDirty(GraphicsDevice& device);
  void RebuildRuns();
  void RebuildBounds();
  struct PlaneRun;
  bool FacesAway(const PlaneRun& plane, const glm::mat4& viewProjection) const;

  std::vector<Slot> slots_;
  std::vector<BatchVertex> vertices_;
  std::vector<std::uint8_t> dirty_;
  // Shown slots in runs of one plane: its unit normal (the side its corners run counter-
  // clockwise from) and offset, world space; `flat` false for degenerate quads, never culled.
  struct PlaneRun {
    QuadRun quads;
    glm::vec3 normal{0.0f};
    float offset = 0.0f;
    bool flat = false;
  };
  std::vector<PlaneRun> runs_;
  std::vector<QuadRun> drawRuns_;  // this draw's, after culling
  bool positionsMoved_ = true;
  bool runsDirty_ = true;
  Bounds bounds_;
  std::uint64_t geometryVersion_ = ~0ull;
  std::uint64_t activityVersion_ = ~0ull;
  Stats stats_;
};

}  // namespace engine
