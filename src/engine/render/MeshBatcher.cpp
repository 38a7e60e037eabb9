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
  return f ? f->sharedMesh().get() : nullptr;
}

namespace {

glm::vec3 Position(const glm::vec3& p) { return p; }
glm::vec3 Position(const BatchVertex& v) { return {v.x, v.y, v.z}; }

// Grows `box` by the corners of the quad at `q` (glm::vec3 or BatchVertex).
template <class Corner>
void GrowByQuad(MeshBatcher::Bounds& box, const Corner* q) {
  glm::vec3 lo = Position(q[0]), hi = lo;
  for (std::size_t k = 1; k < Mesh::kVertexCount; ++k) {
    lo = glm::min(lo, Position(q[k]));
    hi = glm::max(hi, Position(q[k]));
  }
  box.min = box.any ? glm::min(box.min, lo) : lo;
  box.max = box.any ? glm::max(box.max, hi) : hi;
  box.any = true;
}

}  // namespace

bool MeshBatcher::WriteSlot(std::size_t index, bool moved) {
  Slot& s = slots_[index];
  const bool wasVisible = s.visible;
  const bool wasShown = wasVisible && s.mesh != nullptr;
  s.visible = s.renderer->visible();
  if (s.visible != wasVisible) runsDirty_ = true;
  const Mesh* before = s.mesh;
  s.mesh = CurrentMesh(*s.renderer);
  meshKeys_[index] = s.mesh ? s.mesh->versionKey() : kNoMesh;
  meshVersions_[index] = s.mesh ? s.mesh->version() : 0;
  // The corners whether the quad is shown or not: a hidden cell keeps its place in its sheet.
  // A quad repainted in place (same mesh, same corners, nothing moved) keeps the world corners
  // it had: a whole skin repainted needs no transform.
  glm::vec3 corners[Mesh::kVertexCount]{};
  Rgba8 colors[Mesh::kVertexCount]{};
  if (s.mesh) {
    const bool inPlace = !moved && s.mesh == before && s.mesh->shapeVersion() == s.shapeVersion;
    const glm::vec3* placed = &corners_[index * Mesh::kVertexCount];
    const glm::mat4* m = inPlace ? nullptr : &s.renderer->transform().localToWorld();
    for (std::size_t k = 0; k < Mesh::kVertexCount; ++k) {
      corners[k] = inPlace ? placed[k] : glm::vec3(*m * glm::vec4(s.mesh->vertices()[k], 1.0f));
      colors[k] = ToRgba8(s.mesh->colors()[k]);
    }
    s.shapeVersion = s.mesh->shapeVersion();
  }
  const bool flatColor =
      s.mesh && colors[1] == colors[0] && colors[2] == colors[0] && colors[3] == colors[0];
  glm::vec3* c = &corners_[index * Mesh::kVertexCount];
  if (std::memcmp(c, corners, sizeof corners) != 0) {
    std::memcpy(c, corners, sizeof corners);
    // A quad of more than one colour, before and now, is in no sheet and can join none: its
    // move leaves the grouping as it is (an outline that follows the pointer).
    if (flatColor || s.flatColor) sheetsDirty_ = true;
  }
  if (flatColor != s.flatColor) sheetsDirty_ = true;
  s.flatColor = flatColor;
  s.color = colors[0];

  BatchVertex quad[Mesh::kVertexCount];
  for (std::size_t k = 0; k < Mesh::kVertexCount; ++k)
    quad[k] = s.visible ? BatchVertex{corners[k].x, corners[k].y, corners[k].z, colors[k]}
                        : BatchVertex{0, 0, 0, {}};
  BatchVertex* v = &vertices_[index * Mesh::kVertexCount];
  if (std::memcmp(v, quad, sizeof quad) == 0) return false;
  for (std::size_t k = 0; k < Mesh::kVertexCount; ++k)
    if (std::memcmp(&v[k], &quad[k], 3 * sizeof(float)) != 0) positionsMoved_ = true;
  // Where the picture changes: the quad as it was drawn, and as it will be.
  if (wasShown) GrowByQuad(changed_, v);
  if (s.visible && s.mesh) GrowByQuad(changed_, corners);
  std::memcpy(v, quad, sizeof quad);
  dirty_[index] = 1;
  // A cell of a sheet shows the change through its texel (unless the sheets are rebuilt
  // anyway, which writes every texel).
  if (!sheetsDirty_ && sheetOf_[index] != kLoose) {
    const std::uint32_t t = texelOf_[index];
    const Rgba8 texel = TexelOf(index);
    if (!(atlas_[t] == texel)) {
      atlas_[t] = texel;
      const int row = static_cast<int>(t / static_cast<std::uint32_t>(atlasSize_.x));
      dirtyRowsFirst_ = std::min(dirtyRowsFirst_, row);
      dirtyRowsEnd_ = std::max(dirtyRowsEnd_, row + 1);
    }
  }
  return true;
}

Rgba8 MeshBatcher::TexelOf(std::size_t index) const {
  const Slot& s = slots_[index];
  return s.visible ? Rgba8{s.color.r, s.color.g, s.color.b, 255} : Rgba8{};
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
  stats_.uploadedVertices = stats_.uploads = stats_.drawCalls = stats_.uploadedTexels = 0;
  changed_ = {};
  const auto& renderers = world.meshRenderers();
  bool rewriteAll = false, changed = false;
  if (renderers.size() != slots_.size()) {
    for (std::size_t i = slots_.size(); i < renderers.size(); ++i) {
      renderers[i]->slot_ = static_cast<std::int64_t>(i);
      slots_.push_back({renderers[i], nullptr, 0, false, false, {}});
    }
    // New slots start as NaN so that the compare in WriteSlot sees every one of them change
    // (a collapsed quad is all zeros).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    vertices_.resize(slots_.size() * Mesh::kVertexCount, BatchVertex{nan, nan, nan, {}});
    corners_.resize(slots_.size() * Mesh::kVertexCount, glm::vec3(nan));
    sheetOf_.resize(slots_.size(), kLoose);
    texelOf_.resize(slots_.size(), 0);
    meshKeys_.resize(slots_.size(), kNoMesh);
    meshVersions_.resize(slots_.size(), 0);
    sheetsDirty_ = true;
    dirty_.assign(slots_.size(), 0);
    device.ResizeQuadBuffer(slots_.size());
    rewriteAll = changed = true;
    // The device's buffer is new and undefined: every slot goes up again.
    std::fill(dirty_.begin(), dirty_.end(), std::uint8_t{1});
  }
  if (world.geometryVersion() != geometryVersion_) rewriteAll = true;
  const bool activity = world.activityVersion() != activityVersion_;
  const bool handedOver = MeshFilter::Handovers() != handovers_;
  const bool meshesChanged = Mesh::LatestVersion() != latestMeshVersion_;
  geometryVersion_ = world.geometryVersion();
  activityVersion_ = world.activityVersion();
  handovers_ = MeshFilter::Handovers();
  latestMeshVersion_ = Mesh::LatestVersion();

  // Every filter holds the mesh its slot last saw, and no flag moved: only meshes' own changes
  // can matter, read from the table of versions by the slots' keys (the renderers, filters and
  // meshes stay unread), and none at all when no mesh anywhere changed. A slot's mesh is alive
  // here, so its key is still its own.
  const bool onlyMeshes = !rewriteAll && !activity && !handedOver;
  if (onlyMeshes && meshesChanged) {
    const std::uint64_t* versions = Mesh::VersionTable();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      const std::uint32_t key = meshKeys_[i];
      if (key != kNoMesh && versions[key] != meshVersions_[i]) changed |= WriteSlot(i, false);
    }
  }
  for (std::size_t i = 0; !onlyMeshes && i < slots_.size(); ++i) {
    if (rewriteAll) {
      changed |= WriteSlot(i, true);
      continue;
    }
    // Flags can only change visibility when the activity version moved; the mesh is checked
    // every frame, as a filter can be handed another mesh, or none, without any flag moving.
    const Slot& s = slots_[i];
    const Mesh* mesh = CurrentMesh(*s.renderer);
    if ((activity && s.renderer->visible() != s.visible) || mesh != s.mesh ||
        (mesh && mesh->version() != meshVersions_[i]))
      changed |= WriteSlot(i, false);
  }
  UploadDirty(device);
  const bool regrouped = sheetsDirty_;
  if (regrouped) RebuildSheets(device);
  // Colours alone move neither the runs nor the box.
  if (runsDirty_ || regrouped) RebuildShown();
  if (runsDirty_ || positionsMoved_ || regrouped) RebuildLoose();
  runsDirty_ = positionsMoved_ = false;
  UploadDirtyTexels(device);
  stats_.quads = slots_.size();
  return changed;
}

MeshBatcher::ScreenBox MeshBatcher::ShownScreenBox(const glm::mat4& viewProjection) const {
  ScreenBox box;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].visible) continue;
    const BatchVertex* v = &vertices_[i * Mesh::kVertexCount];
    glm::vec2 ndc[Mesh::kVertexCount];
    for (std::size_t k = 0; k < Mesh::kVertexCount; ++k) {
      const glm::vec4 clip = viewProjection * glm::vec4(v[k].x, v[k].y, v[k].z, 1.0f);
      if (!(clip.w > 1e-5f)) return {};
      ndc[k] = glm::vec2(clip) / clip.w;
    }
    // Only what is drawn: a quad seen from behind is culled, and one seen edge on covers no
    // pixel (the side faces of a box seen square on), so neither may widen the frame.
    const glm::vec2 e1 = ndc[1] - ndc[0], e2 = ndc[2] - ndc[0];
    if (!(e1.x * e2.y - e1.y * e2.x > 1e-9f)) continue;
    for (const glm::vec2& p : ndc) {
      box.min = box.any ? glm::min(box.min, p) : p;
      box.max = box.any ? glm::max(box.max, p) : p;
      box.any = true;
    }
  }
  return box;
}

void MeshBatcher::SetSheetsEnabled(bool on) {
  if (on == sheetsEnabled_) return;
  sheetsEnabled_ = on;
  sheetsDirty_ = true;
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

void MeshBatcher::RebuildShown() {
  shownSheetQuads_ = 0;
  sheetBounds_ = {};
  for (Sheet& sheet : sheets_) {
    sheet.shown = 0;
    for (std::size_t i = sheet.firstSlot; i < sheet.firstSlot + sheet.slotCount; ++i) {
      if (!slots_[i].visible) continue;
      ++sheet.shown;
      GrowByQuad(sheetBounds_, &vertices_[i * Mesh::kVertexCount]);
    }
    shownSheetQuads_ += sheet.shown;
  }
}

void MeshBatcher::RebuildLoose() {
  runs_.clear();
  bounds_ = sheetBounds_;
  stats_.shownQuads = shownSheetQuads_;
  for (const std::size_t i : looseSlots_) {
    if (!slots_[i].visible) continue;
    ++stats_.shownQuads;
    const BatchVertex* v = &vertices_[i * Mesh::kVertexCount];
    GrowByQuad(bounds_, v);
    PlaneRun quad;
    quad.quads = {i, 1};
    quad.flat = PlaneOf(v, quad.normal, quad.offset);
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
  stats_.drawnQuads = stats_.drawnSheets = 0;
  drawSheets_.clear();
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    const Sheet& sheet = sheets_[i];
    if (sheet.shown == 0) continue;
    if (FacesAway(&sheetVertices_[i * 4], viewProjection)) continue;
    if (!drawSheets_.empty() && drawSheets_.back().first + drawSheets_.back().count == i)
      ++drawSheets_.back().count;
    else
      drawSheets_.push_back({i, 1});
    stats_.drawnQuads += sheet.shown;
    ++stats_.drawnSheets;
  }
  drawRuns_.clear();
  for (const PlaneRun& plane : runs_) {
    if (plane.flat && FacesAway(&vertices_[plane.quads.first * Mesh::kVertexCount], viewProjection))
      continue;
    // Runs that the culling made neighbours are drawn as one.
    if (!drawRuns_.empty() && drawRuns_.back().first + drawRuns_.back().count == plane.quads.first)
      drawRuns_.back().count += plane.quads.count;
    else
      drawRuns_.push_back(plane.quads);
    stats_.drawnQuads += plane.quads.count;
  }
  if (!drawSheets_.empty()) {
    device.DrawSheets(viewProjection, std::span<const QuadRun>(drawSheets_));
    ++stats_.drawCalls;
  }
  if (!drawRuns_.empty()) {
    device.DrawQuads(viewProjection, std::span<const QuadRun>(drawRuns_));
    ++stats_.drawCalls;
  }
}

void MeshBatcher::Draw(World& world, GraphicsDevice& device, const glm::mat4& viewProjection) {
  Sync(world, device);
  DrawSynced(device, viewProjection);
}

}  // namespace engine
