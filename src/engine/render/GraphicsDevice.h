#pragma once
// What the frame loop needs of a GPU: the model as sheets (the cells of a face as one quad that
// reads their colours from an atlas texture) and loose quads with colours for whatever does not
// form a sheet, and the interface's draw list on top. The SDL/OpenGL back end implements it; the
// headless one records what was asked, so tests can count draw calls and uploaded bytes.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>

#include "engine/Color.h"
#include "engine/Status.h"
#include "engine/ui/DrawList.h"

namespace engine {

class Image;

// One vertex of the model's buffer: world position and colour; 16 bytes.
struct BatchVertex {
  float x, y, z;
  Rgba8 color;
};
static_assert(sizeof(BatchVertex) == 16);

// One corner of a sheet: world position; where it falls on the atlas, in texels (a cell's
// texel covers [u, u + 1) x [v, v + 1)); and the texel box of its sheet, the same at all four
// corners, which the lookup is clamped to so that a pixel on a sheet's edge never reads a
// neighbouring sheet's texels.
struct SheetVertex {
  float x, y, z;
  float u, v;
  float minU, minV, maxU, maxV;
};
static_assert(sizeof(SheetVertex) == 36);

// A rectangle of framebuffer pixels from the top-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Quads [first, first + count) of the quad buffer.
struct QuadRun {
  std::size_t first = 0, count = 0;
  friend bool operator==(const QuadRun&, const QuadRun&) = default;
};

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  // Starts a frame of the given size in framebuffer pixels. Only `region` is cleared to `clear`
  // and drawn (everything until EndFrame is clipped to it); the rest keeps the last frame's
  // pixels. A region of the whole framebuffer redraws it all. Without `clearRegion` nothing is
  // cleared: the caller paints every pixel of the region opaque itself (the interface covers
  // it), and draws nothing depth-tested there.
  virtual void BeginFrame(glm::ivec2 framebufferSize, Color clear, PixelRect region,
                          bool clearRegion) = 0;
  void BeginFrame(glm::ivec2 framebufferSize, Color clear, PixelRect region) {
    BeginFrame(framebufferSize, clear, region, true);
  }
  // The whole framebuffer.
  void BeginFrame(glm::ivec2 framebufferSize, Color clear) {
    BeginFrame(framebufferSize, clear, PixelRect{0, 0, framebufferSize.x, framebufferSize.y});
  }
  // Within a frame, another part of it: `region` is cleared (as BeginFrame's, unless
  // `clearRegion` is false) and everything until the next BeginRegion or EndFrame is clipped to
  // it (a frame that redraws two far-apart changes).
  virtual void BeginRegion(PixelRect region, bool clearRegion) = 0;
  void BeginRegion(PixelRect region) { BeginRegion(region, true); }
  // Makes the quad buffer hold `quadCount` quads (4 vertices each, two triangles (0,1,2) and
  // (0,2,3)); the contents are undefined until uploaded.
  virtual void ResizeQuadBuffer(std::size_t quadCount) = 0;
  // Replaces vertices [firstVertex, firstVertex + vertices.size()) of the quad buffer.
  virtual void UploadVertices(std::size_t firstVertex, std::span<const BatchVertex> vertices) = 0;
  // Draws the quads of each run, depth-tested, single-sided (see engine::Mesh), with the given
  // view-projection, in one call where the API allows (quads between runs are not drawn, so
  // their vertices cost nothing).
  virtual void DrawQuads(const glm::mat4& viewProjection, std::span<const QuadRun> runs) = 0;
  // The first `quadCount` quads.
  void DrawQuads(const glm::mat4& viewProjection, std::size_t quadCount) {
    const QuadRun all{0, quadCount};
    DrawQuads(viewProjection, std::span<const QuadRun>(&all, 1));
  }
  // Makes room for `sheetCount` sheets (4 SheetVertex each, drawn as the quad's triangles
  // (0,1,2) and (0,2,3)) and an atlas of `atlasSize` texels; both undefined until uploaded.
  virtual void ResizeSheets(std::size_t sheetCount, glm::ivec2 atlasSize) = 0;
  // Replaces the corners of sheets [0, vertices.size() / 4).
  virtual void UploadSheetVertices(std::span<const SheetVertex> vertices) = 0;
  // Replaces whole rows of the atlas from `firstRow` on (texels.size() is a multiple of its
  // width). A texel of alpha 0 is a hole: the sheet shows nothing there.
  virtual void UploadSheetTexels(int firstRow, std::span<const Rgba8> texels) = 0;
  // Draws the sheets of each run, depth-tested and single-sided as quads are, in one call.
  virtual void DrawSheets(const glm::mat4& viewProjection, std::span<const QuadRun> sheets) = 0;
  // Draws the interface over everything; `uiScale` is framebuffer pixels per window pixel.
  // Commands before `firstDrawn` draw nothing (their clips still hold for what follows): the
  // caller knows that command `firstDrawn` covers the region, hiding all before it.
  virtual void DrawUi(const ui::DrawList& list, float uiScale, std::size_t firstDrawn) = 0;
  void DrawUi(const ui::DrawList& list, float uiScale) { DrawUi(list, uiScale, 0); }
  // Reads the frame drawn so far (before it is shown) into `out`, rows bottom-up.
  virtual Status ReadPixels(Image& out) = 0;
  virtual void EndFrame() = 0;

  // Pictures (engine/render/ModelPicture.h): from BeginPicture to EndPicture every frame goes
  // into an off-screen picture of `size` pixels with an alpha channel instead of the window,
  // whose own framebuffer keeps its pixels. A frame is begun in it as in the window
  // (BeginFrame(size, clear)); where nothing is drawn the clear's alpha stays. Fails, and
  // nothing changes, where the device has no off-screen pictures or none that large.
  virtual Status BeginPicture(glm::ivec2 size);
  // Reads the picture into `out` (rows bottom-up, alpha as drawn) and returns the frames to
  // the window. Fails without a BeginPicture before it.
  virtual Status EndPicture(Image& out);
};

}  // namespace engine
