// The batcher's sheets: which slots tile a plane on a lattice, and the atlas their colours
// live on.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/Mesh.h"
#include "engine/render/MeshBatcher.h"

namespace engine {

namespace {

// Cells per side of one sheet, and the atlas the sheets are laid out on in shelves.
constexpr int kMaxSheetSide = 64;
constexpr int kAtlasWidth = 256;
constexpr int kMaxAtlasHeight = 2048;
constexpr int kAtlasRowStep = 16;  // the atlas grows in steps, so small regroupings keep it

// How far a corner may be from where the lattice puts it, in steps of the lattice.
constexpr float kLatticeTolerance = 1e-3f;

bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance) {
  return glm::length(a - b) <= tolerance;
}

// The lattice of a sheet's first cell: origin and the two edges from its first corner.
struct Lattice {
  glm::vec3 origin{0.0f}, e1{0.0f}, e3{0.0f};
  float g11 = 0, g13 = 0, g33 = 0, det = 0, scale = 0;

  explicit Lattice(const glm::vec3* c) : origin(c[0]), e1(c[1] - c[0]), e3(c[3] - c[0]) {
    g11 = glm::dot(e1, e1);
    g13 = glm::dot(e1, e3);
    g33 = glm::dot(e3, e3);
    det = g11 * g33 - g13 * g13;
    scale = std::sqrt(g11) + std::sqrt(g33);
  }
  // Whether the quad with corners `c` is a cell of this lattice; its place when it is.
  bool Place(const glm::vec3* c, int& a, int& b) const {
    const float tolerance = kLatticeTolerance * scale;
    if (!Near(c[1] - c[0], e1, tolerance) || !Near(c[3] - c[0], e3, tolerance)) return false;
    const glm::vec3 d = c[0] - origin;
    const float d1 = glm::dot(d, e1), d3 = glm::dot(d, e3);
    const float fa = (d1 * g33 - d3 * g13) / det, fb = (d3 * g11 - d1 * g13) / det;
    const float ra = std::round(fa), rb = std::round(fb);
    if (std::abs(fa - ra) > kLatticeTolerance || std::abs(fb - rb) > kLatticeTolerance)
      return false;
    if (std::abs(ra) > kMaxSheetSide || std::abs(rb) > kMaxSheetSide) return false;
    // In the plane, not merely above a lattice point.
    if (!Near(origin + ra * e1 + rb * e3, c[0], tolerance)) return false;
    a = static_cast<int>(ra);
    b = static_cast<int>(rb);
    return true;
  }
  glm::vec3 At(int a, int b) const {
    return origin + static_cast<float>(a) * e1 + static_cast<float>(b) * e3;
  }
};

}  // namespace

bool MeshBatcher::Sheetable(std::size_t index) const {
  const Slot& s = slots_[index];
  if (!s.mesh || !s.flatColor) return false;
  const glm::vec3* c = &corners_[index * Mesh::kVertexCount];
  const glm::vec3 e1 = c[1] - c[0], e3 = c[3] - c[0];
  const float area = glm::length(glm::cross(e1, e3));
  if (!(area > 1e-12f) || !std::isfinite(area)) return false;
  return Near(c[2], c[0] + e1 + e3, kLatticeTolerance * (glm::length(e1) + glm::length(e3)));
}

void MeshBatcher::RebuildSheets(GraphicsDevice& device) {
  sheetsDirty_ = false;
  sheets_.clear();
  sheetVertices_.clear();
  std::fill(sheetOf_.begin(), sheetOf_.end(), kLoose);
  stats_.sheetQuads = 0;

  // Each slot's place on its sheet's lattice, relative to the sheet's first cell.
  struct Place {
    int a, b;
  };
  std::vector<Place> places(slots_.size(), Place{0, 0});
  struct Layout {
    int x, y, minA, minB, columns, rows;
  };
  std::vector<Layout> layouts;
  std::unordered_set<std::uint64_t> taken;
  const auto key = [](int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
  };
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  const std::size_t n = sheetsEnabled_ ? slots_.size() : 0;
  for (std::size_t i = 0; i < n;) {
    if (!Sheetable(i)) {
      ++i;
      continue;
    }
    const Lattice lattice(&corners_[i * Mesh::kVertexCount]);
    taken.clear();
    taken.insert(key(0, 0));
    places[i] = {0, 0};
    int minA = 0, maxA = 0, minB = 0, maxB = 0;
    std::size_t end = i + 1;
    for (; end < n; ++end) {
      int a = 0, b = 0;
      if (!Sheetable(end) || !lattice.Place(&corners_[end * Mesh::kVertexCount], a, b)) break;
      const int lowA = std::min(minA, a), highA = std::max(maxA, a);
      const int lowB = std::min(minB, b), highB = std::max(maxB, b);
      if (highA - lowA >= kMaxSheetSide || highB - lowB >= kMaxSheetSide) break;
      if (!taken.insert(key(a, b)).second) break;  // two cells in one place: not a tiling
      minA = lowA, maxA = highA, minB = lowB, maxB = highB;
      places[end] = {a, b};
    }
    const int columns = maxA - minA + 1, rows = maxB - minB + 1;
    if (shelfX + columns > kAtlasWidth) {
      shelfY += shelfHeight;
      shelfX = shelfHeight = 0;
    }
    if (shelfY + rows > kMaxAtlasHeight) break;  // the atlas is full: the rest are loose
    const std::int32_t sheet = static_cast<std::int32_t>(sheets_.size());
    sheets_.push_back({i, end - i, 0});
    layouts.push_back({shelfX, shelfY, minA, minB, columns, rows});
    for (std::size_t k = i; k < end; ++k) sheetOf_[k] = sheet;
    stats_.sheetQuads += end - i;
    const float x0 = static_cast<float>(shelfX), y0 = static_cast<float>(shelfY);
    const float x1 = x0 + static_cast<float>(columns), y1 = y0 + static_cast<float>(rows);
    // Corner for corner as the cells run, so the sheet faces as they do.
    const glm::vec3 p[4] = {lattice.At(minA, minB), lattice.At(maxA + 1, minB),
                            lattice.At(maxA + 1, maxB + 1), lattice.At(minA, maxB + 1)};
    const float uv[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int k = 0; k < 4; ++k)
      sheetVertices_.push_back(
          {p[k].x, p[k].y, p[k].z, uv[k][0], uv[k][1], x0, y0, x1 - 1.0f, y1 - 1.0f});
    shelfX += columns;
    shelfHeight = std::max(shelfHeight, rows);
    i = end;
  }

  const int used = shelfY + shelfHeight;
  const glm::ivec2 size{kAtlasWidth, std::max(kAtlasRowStep, (used + kAtlasRowStep - 1) /
                                                                 kAtlasRowStep * kAtlasRowStep)};
  atlasSize_ = sheets_.empty() ? glm::ivec2{0, 0} : size;
  atlas_.assign(static_cast<std::size_t>(atlasSize_.x) * static_cast<std::size_t>(atlasSize_.y),
                Rgba8{});
  for (std::size_t s = 0; s < sheets_.size(); ++s) {
    const Layout& l = layouts[s];
    for (std::size_t k = sheets_[s].firstSlot; k < sheets_[s].firstSlot + sheets_[s].slotCount;
         ++k) {
      const int x = l.x + places[k].a - l.minA, y = l.y + places[k].b - l.minB;
      texelOf_[k] = static_cast<std::uint32_t>(y * atlasSize_.x + x);
      atlas_[texelOf_[k]] = TexelOf(k);
    }
  }
  looseSlots_.clear();
  for (std::size_t k = 0; k < slots_.size(); ++k)
    if (sheetOf_[k] == kLoose) looseSlots_.push_back(k);
  device.ResizeSheets(sheets_.size(), atlasSize_);
  if (!sheets_.empty()) {
    device.UploadSheetVertices(std::span<const SheetVertex>(sheetVertices_));
    dirtyRowsFirst_ = 0;
    dirtyRowsEnd_ = atlasSize_.y;
  } else {
    dirtyRowsFirst_ = kNoRow;
    dirtyRowsEnd_ = 0;
  }
  stats_.sheets = sheets_.size();
}

void MeshBatcher::UploadDirtyTexels(GraphicsDevice& device) {
  if (dirtyRowsEnd_ <= dirtyRowsFirst_) return;
  const std::size_t width = static_cast<std::size_t>(atlasSize_.x);
  const std::size_t first = static_cast<std::size_t>(dirtyRowsFirst_) * width;
  const std::size_t count = static_cast<std::size_t>(dirtyRowsEnd_ - dirtyRowsFirst_) * width;
  device.UploadSheetTexels(dirtyRowsFirst_, std::span<const Rgba8>(&atlas_[first], count));
  stats_.uploadedTexels += count;
  dirtyRowsFirst_ = kNoRow;
  dirtyRowsEnd_ = 0;
}

}  // namespace engine
