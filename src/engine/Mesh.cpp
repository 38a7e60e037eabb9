/*
 * Keeps quad meshes and the numbers that tell readers what changed: a setter stamps a fresh
 * version into the mesh's slot of the shared table, and a filter counts each mesh it is handed. A
 * filter makes its own copy on the first mesh() call, and a renderer reaches its mesh through the
 * filter on the same object.
 */
#include "engine/Mesh.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

std::uint32_t Mesh::Versions::Acquire(std::uint64_t version) {
  Tables& t = Store();
  if (t.free.empty()) {
    // push_back may move the array, so data_ is taken again; reusing a freed key leaves the array
    // where it is.
    t.versions.push_back(version);
    data_ = t.versions.data();
    return static_cast<std::uint32_t>(t.versions.size() - 1);
  }
  const std::uint32_t key = t.free.back();
  t.free.pop_back();
  t.versions[key] = version;
  return key;
}

Mesh::Mesh(const Mesh& other)
    : vertices_(other.vertices_),
      colors_(other.colors_),
      key_(Versions::Acquire(other.version())),
      shapeVersion_(other.shapeVersion_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  vertices_ = other.vertices_;
  colors_ = other.colors_;
  // Only the version in this mesh's slot changes; key_ is not copied, as the other mesh still uses
  // its own.
  SetVersion(other.version());
  shapeVersion_ = other.shapeVersion_;
  return *this;
}

Mesh Mesh::Quad() {
  Mesh m;
  m.vertices_ = {glm::vec3(-0.5f, -0.5f, 0.0f), glm::vec3(0.5f, -0.5f, 0.0f),
                 glm::vec3(0.5f, 0.5f, 0.0f), glm::vec3(-0.5f, 0.5f, 0.0f)};
  m.colors_.fill(Color{1, 1, 1, 1});
  return m;
}

void Mesh::SetVertices(const std::array<glm::vec3, kVertexCount>& v) {
  vertices_ = v;
  SetVersion(NextVersion());
  // Both now hold the same number, say 8; a later SetColors raises version() and leaves this at 8.
  shapeVersion_ = version();
}

bool Mesh::SetColors(std::span<const Color> colors) {
  if (colors.size() != kVertexCount) return false;
  for (std::size_t i = 0; i < kVertexCount; ++i) colors_[i] = colors[i];
  SetVersion(NextVersion());
  return true;
}

void Mesh::SetColor(const Color& color) {
  colors_.fill(color);
  SetVersion(NextVersion());
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  ++handovers_;
}

Mesh& MeshFilter::mesh() {
  // A filter without a mesh starts from a white Quad().
  if (!ownsMesh_) {
    // Its own copy, from the pool (so cells' meshes lie together in memory).
    sharedMesh_ = std::shared_ptr<Mesh>(new Mesh(sharedMesh_ ? *sharedMesh_ : Mesh::Quad()));
    ownsMesh_ = true;
    ++handovers_;
  }
  return *sharedMesh_;
}

void MeshRenderer::OnCreate() {
  gameObject().MarkHasGeometry();
  world().AddMeshRenderer(this);
}

MeshFilter* MeshRenderer::filter() const {
  if (!filter_) filter_ = gameObject().GetComponent<MeshFilter>();
  return filter_;
}

bool MeshRenderer::visible() const {
  if (!enabled() || !gameObject().activeInHierarchy()) return false;
  const MeshFilter* f = filter();
  return f && f->sharedMesh();
}

}  // namespace engine
