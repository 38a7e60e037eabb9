#pragma once
// Draws every MeshRenderer of a World. Each renderer owns a slot of four vertices in world
// space in the device's quad buffer. Per frame only the slots whose mesh changed (a painted
// cell) or whose visibility changed are rewritten, and consecutive dirty slots go up in one
// upload; the whole buffer is rebuilt only when renderers are added or something that carries
// geometry moved. A slot counts as changed only when its vertices do (a cell painted the
// colour it had moves its mesh's version but not the picture), which is how the Runner knows
// the model needs no redraw.
//
// Most of the model is drawn as sheets: consecutive slots whose quads tile one plane on a
// lattice (the cells of a face: same edges, corners on whole steps of them, one flat colour
// each) become one quad whose colours come from a texel each on an atlas. That is two
// triangles for a face in place of two per cell, which is where a software rasteriser spends
// its time. A hidden cell of a sheet is a hole (alpha 0) and costs nothing; a sheet with no
// shown cell is not drawn, and neither is one the view sees from behind. Slots that form no
// sheet are drawn loose, from the quad buffer, in runs of one plane (a run seen from behind is
// left out whole, as the GPU would cull each of its triangles after shading their vertices).
// Hidden loose quads collapse to a point and are left out of the draw.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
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
    std::size_t shownQuads = 0;        // in sheets or loose
    std::size_t runs = 0;              // of one plane each, that the shown loose quads make
    std::size_t drawnQuads = 0;        // of the last draw: shown ones whose sheet or plane faces it
    std::size_t uploadedVertices = 0;  // this frame
    std::size_t uploads = 0;           // upload calls this frame
    std::size_t drawCalls = 0;
    std::size_t sheets = 0;          // as of the last Sync
    std::size_t sheetQuads = 0;      // slots (shown or not) that belong to a sheet
    std::size_t drawnSheets = 0;     // of the last draw
    std::size_t uploadedTexels = 0;  // atlas texels this frame
  };

  // Off, every quad is drawn loose: the picture sheets must equal. On by default.
  void SetSheetsEnabled(bool on);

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
  // The world-space box around every quad the last Sync changed, as it was and as it is (a
  // quad shown before and hidden now counts where it was): the only place the picture can
  // differ from the last Sync's, seen from an unmoved view. `any` false when nothing changed.
  // Slots added by the Sync count whole.
  const Bounds& changedBounds() const { return changed_; }
  // The box, in normalised device coordinates, around the corners of every shown quad that
  // faces the view through `viewProjection` (what a draw would rasterise), as of the last
  // Sync: what a picture frames (ModelPicture). `any` false when no such quad is there or a
  // shown corner lies behind the eye (no box can say where that one shows).
  struct ScreenBox {
    bool any = false;
    glm::vec2 min{0.0f}, max{0.0f};
  };
  ScreenBox ShownScreenBox(const glm::mat4& viewProjection) const;

 private:
  struct Slot {
    MeshRenderer* renderer;
    const Mesh* mesh;            // the filter's mesh when the slot was written, null if none
    std::uint64_t shapeVersion;  // of the mesh's corners, as placed in corners_
    bool visible;
    bool flatColor;  // a mesh whose four corners have one colour
    Rgba8 color;     // of its first corner
  };
  // The renderer's current mesh, or null.
  static const Mesh* CurrentMesh(const MeshRenderer& r);
  // Rewrites the slot from its renderer; true when its vertices changed. `moved`: something that
  // carries geometry may have moved since the slot was written, so its corners are placed anew.
  bool WriteSlot(std::size_t index, bool moved);
  void UploadDirty(GraphicsDevice& device);
  // The shown count of each sheet and the box around their shown cells: after a regrouping
  // or a change of what is shown.
  void RebuildShown();
  // The runs of the shown loose slots and the box around everything shown. A loose slot's move
  // (the outline under the pointer) needs only this, as no sheet's cell moves without a
  // regrouping.
  void RebuildLoose();
  // True when the first triangle of the quad at `q` (a BatchVertex or a SheetVertex) shows its
  // back to the view as the GPU will see it: clockwise in normalised device coordinates, as
  // long as the triangle lies wholly in front of the eye (else the GPU decides). Every quad of
  // a plane faces as its first does.
  template <class Vertex>
  static bool FacesAway(const Vertex* q, const glm::mat4& viewProjection) {
    glm::vec2 ndc[3];
    for (int k = 0; k < 3; ++k) {
      const glm::vec4 clip = viewProjection * glm::vec4(q[k].x, q[k].y, q[k].z, 1.0f);
      if (!(clip.w > 1e-5f)) return false;
      ndc[k] = glm::vec2(clip) / clip.w;
    }
    const glm::vec2 e1 = ndc[1] - ndc[0], e2 = ndc[2] - ndc[0];
    return e1.x * e2.y - e1.y * e2.x < -1e-9f;
  }
  // Can slot `index` be a cell of a sheet: placed (a mesh), a parallelogram, one colour.
  bool Sheetable(std::size_t index) const;
  // Groups the slots into sheets, lays the atlas out, and sends both to the device.
  void RebuildSheets(GraphicsDevice& device);
  // The atlas texel of a sheet's slot as it should be now.
  Rgba8 TexelOf(std::size_t index) const;
  void UploadDirtyTexels(GraphicsDevice& device);

  std::vector<Slot> slots_;
  std::vector<BatchVertex> vertices_;
  // Each slot's four corners in world space whether shown or not (all zero without a mesh).
  std::vector<glm::vec3> corners_;
  std::vector<std::uint8_t> dirty_;
  // Per slot, apart from the rest so that the frame's check of every mesh reads them in order:
  // its mesh's key in Mesh::VersionTable() (kNoMesh without one) and the version it was
  // written from.
  static constexpr std::uint32_t kNoMesh = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> meshKeys_;
  std::vector<std::uint64_t> meshVersions_;
  // Shown loose slots in runs of one plane: its unit normal (the side its corners run counter-
  // clockwise from) and offset, world space; `flat` false for degenerate quads, never culled.
  struct PlaneRun {
    QuadRun quads;
    glm::vec3 normal{0.0f};
    float offset = 0.0f;
    bool flat = false;
  };
  std::vector<PlaneRun> runs_;
  std::vector<QuadRun> drawRuns_;        // this draw's, after culling
  std::vector<std::size_t> looseSlots_;  // ascending: the slots in no sheet

  struct Sheet {
    std::size_t firstSlot = 0, slotCount = 0;
    std::size_t shown = 0;  // of its slots
  };
  static constexpr std::int32_t kLoose = -1;
  std::vector<Sheet> sheets_;
  std::vector<SheetVertex> sheetVertices_;  // four per sheet
  std::vector<std::int32_t> sheetOf_;       // per slot: its sheet, or kLoose
  std::vector<std::uint32_t> texelOf_;      // per slot of a sheet: its atlas texel
  std::vector<Rgba8> atlas_;
  glm::ivec2 atlasSize_{0, 0};
  // Atlas rows to upload, [first, end); none while first >= end.
  static constexpr int kNoRow = std::numeric_limits<int>::max();
  int dirtyRowsFirst_ = kNoRow, dirtyRowsEnd_ = 0;
  std::vector<QuadRun> drawSheets_;  // this draw's, after culling
  bool sheetsEnabled_ = true;
  bool sheetsDirty_ = true;
  bool positionsMoved_ = true;
  bool runsDirty_ = true;
  Bounds bounds_;
  Bounds sheetBounds_;  // around the shown cells of every sheet
  std::size_t shownSheetQuads_ = 0;
  Bounds changed_;
  std::uint64_t geometryVersion_ = ~0ull;
  std::uint64_t activityVersion_ = ~0ull;
  std::uint64_t handovers_ = ~0ull, latestMeshVersion_ = ~0ull;
  Stats stats_;
};

}  // namespace engine
