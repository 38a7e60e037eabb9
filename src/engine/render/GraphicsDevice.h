#pragma once
// What the frame loop needs of a GPU: one vertex buffer of quads with colours for the model,
// and the interface's draw list on top. The SDL/OpenGL back end implements it; the headless one
// records what was asked, so tests can count draw calls and uploaded bytes.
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

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  // Starts a frame of the given size in framebuffer pixels, cleared to `clear`.
  virtual void BeginFrame(glm::ivec2 framebufferSize, Color clear) = 0;
  // Makes the quad buffer hold `quadCount` quads (4 vertices each, two triangles (0,1,2) and
  // (0,2,3)); the contents are undefined until uploaded.
  virtual void ResizeQuadBuffer(std::size_t quadCount) = 0;
  // Replaces vertices [firstVertex, firstVertex + vertices.size()) of the quad buffer.
  virtual void UploadVertices(std::size_t firstVertex, std::span<const BatchVertex> vertices) = 0;
  // Draws the first `quadCount` quads, depth-tested, single-sided (see engine::Mesh), with the
  // given view-projection.
  virtual void DrawQuads(const glm::mat4& viewProjection, std::size_t quadCount) = 0;
  // Draws the interface over everything; `uiScale` is framebuffer pixels per window pixel.
  virtual void DrawUi(const ui::DrawList& list, float uiScale) = 0;
  // Reads the frame drawn so far (before it is shown) into `out`, rows bottom-up.
  virtual Status ReadPixels(Image& out) = 0;
  virtual void EndFrame() = 0;
};

}  // namespace engine
