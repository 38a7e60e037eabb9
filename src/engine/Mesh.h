#pragma once
// Quad meshes with per-vertex colours, the components that carry them, and the renderer flag.
// The MeshBatcher draws every renderer's quad from one vertex buffer.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <span>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Pool.h"

namespace engine {

// Exactly four vertices, drawn as the two triangles (0, 1, 2) and (0, 2, 3). Quads are
// single-sided: they show the side from which their corners run counter-clockwise, which for
// Quad() is the side its local -z looks at (the model's faces are placed so that this side
// looks outward).
class Mesh {
  VX_POOLED(Mesh)

 public:
  static constexpr std::size_t kVertexCount = 4;
  // A unit square in the xy plane centred on the origin, white.
  static Mesh Quad();

  const std::array<glm::vec3, kVertexCount>& vertices() const { return vertices_; }
  const std::array<Color, kVertexCount>& colors() const { return colors_; }
  void SetVertices(const std::array<glm::vec3, kVertexCount>& v);
  // Needs exactly four colours; anything else is refused (false) and changes nothing.
  bool SetColors(std::span<const Color> colors);
  // All four vertices one colour (a flat quad).
  void SetColor(const Color& color);
  // Moves on with every change; the batcher uploads a quad again only when it did. Versions
  // come from one process-wide counter, so two meshes with different contents never share one
  // and handing a filter another mesh is seen too. A copy shares its source's version, as it
  // holds the same corners and colours.
  std::uint64_t version() const { return version_; }
  // Moves on when the corners do (SetVertices), not the colours: a quad repainted in place
  // keeps its corners' place in the world.
  std::uint64_t shapeVersion() const { return shapeVersion_; }
  // The newest version any mesh has had: unmoved, no mesh changed.
  static std::uint64_t LatestVersion() { return latest_; }

 private:
  static std::uint64_t NextVersion() { return ++latest_; }
  static inline std::uint64_t latest_ = 0;
  std::array<glm::vec3, kVertexCount> vertices_{};
  std::array<Color, kVertexCount> colors_{};
  std::uint64_t version_ = NextVersion();
  std::uint64_t shapeVersion_ = version_;
};

// Holds a mesh shared with its template until mesh() is asked for, which makes the object's
// own copy so that changing it leaves other objects alone.
class MeshFilter : public Component {
  VX_COPYABLE_COMPONENT(MeshFilter)
  VX_POOLED(MeshFilter)

 public:
  MeshFilter() { ++handovers_; }
  MeshFilter(const MeshFilter& other) : Component(other), sharedMesh_(other.sharedMesh_) {
    ++handovers_;
  }
  ~MeshFilter() override { ++handovers_; }
  // The mesh drawn, shared with others until mesh() is asked for; null draws nothing.
  const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  Mesh& mesh();
  // Moves on whenever any filter is made, goes, or is handed a mesh (its own copy included):
  // unmoved, every filter still holds the mesh it held, so a mesh seen through one is alive.
  static std::uint64_t Handovers() { return handovers_; }

 private:
  std::shared_ptr<Mesh> sharedMesh_;
  bool ownsMesh_ = false;
  static inline std::uint64_t handovers_ = 0;
};

class MeshRenderer : public Component {
  VX_COPYABLE_COMPONENT(MeshRenderer)
  VX_POOLED(MeshRenderer)

 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other) : Component(other) {}
  // The object's filter; looked up again while there is none, so a filter added after the
  // renderer is still found.
  MeshFilter* filter() const;
  // Drawn: enabled, object active, and a mesh to draw.
  bool visible() const;

 protected:
  void OnCreate() override;

 private:
  friend class MeshBatcher;
  mutable MeshFilter* filter_ = nullptr;
  std::int64_t slot_ = -1;  // the batcher's quad index
};

}  // namespace engine
