#pragma once
// Quad meshes with per-vertex colours, the components that carry them, and the renderer flag.
// The MeshBatcher draws every renderer's quad from one vertex buffer.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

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
  Mesh() : key_(Versions::Acquire(NextVersion())), shapeVersion_(version()) {}
  // A copy holds its source's corners, colours and versions under a key of its own; a move is a
  // copy (the source keeps its key).
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  ~Mesh() { Versions::Release(key_); }

  // Moves on with every change; the batcher uploads a quad again only when it did. Versions
  // come from one process-wide counter, so two meshes with different contents never share one
  // and handing a filter another mesh is seen too. A copy shares its source's version, as it
  // holds the same corners and colours.
  std::uint64_t version() const { return Versions::table()[key_]; }
  // Where version() lives: entry versionKey() of VersionTable(). Every live mesh's version sits
  // in that one array, so a reader that asks which of thousands of meshes changed (the batcher,
  // each frame the pointer moves) reads it in order instead of visiting every mesh. The key is
  // fixed for the mesh's life; the table's address moves when meshes are made, so read it anew
  // after any mesh may have been.
  std::uint32_t versionKey() const { return key_; }
  static const std::uint64_t* VersionTable() { return Versions::table(); }
  // Moves on when the corners do (SetVertices), not the colours: a quad repainted in place
  // keeps its corners' place in the world.
  std::uint64_t shapeVersion() const { return shapeVersion_; }
  // The newest version any mesh has had: unmoved, no mesh changed.
  static std::uint64_t LatestVersion() { return latest_; }

 private:
  // The versions of live meshes, by key; keys of meshes gone are handed out again. Main thread
  // only, like the counter and the rest of the scene.
  class Versions {
   public:
    static std::uint64_t* table() { return data_; }
    static std::uint32_t Acquire(std::uint64_t version);
    static void Release(std::uint32_t key) { Store().free.push_back(key); }

   private:
    struct Tables {
      std::vector<std::uint64_t> versions;
      std::vector<std::uint32_t> free;
    };
    // Never destroyed, so that a mesh in static storage may outlive every other static.
    static Tables& Store() {
      static Tables* tables = new Tables;
      return *tables;
    }
    static inline std::uint64_t* data_ = nullptr;  // Store().versions.data(), read every frame
  };
  void SetVersion(std::uint64_t v) { Versions::table()[key_] = v; }
  static std::uint64_t NextVersion() { return ++latest_; }
  static inline std::uint64_t latest_ = 0;
  std::array<glm::vec3, kVertexCount> vertices_{};
  std::array<Color, kVertexCount> colors_{};
  std::uint32_t key_;
  std::uint64_t shapeVersion_;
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
