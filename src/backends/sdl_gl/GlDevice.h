#pragma once
// The OpenGL implementation of the engine's GraphicsDevice, owned by SdlGlBackend. The model's
// sheets are one VAO over a vertex buffer of their corners and an RGBA atlas texture of their
// cells' colours, read with texelFetch (no filtering, no sampler state); loose quads are
// another VAO over a vertex buffer of quads (4 BatchVertex each, world space). Each has an
// element buffer that names exactly what the last draw drew (rebuilt only when that set
// changes), so each is one indexed draw. The interface goes to GlUiRenderer. Needs the backend's GL
// context current for its whole life. Pictures (BeginPicture) are drawn into a framebuffer
// object of their own, kept for the next picture of the same size.
#include <epoxy/gl.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "backends/sdl_gl/GlProgram.h"
#include "backends/sdl_gl/GlUiRenderer.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/QuadIndexList.h"

namespace backends {

class TtfFonts;

class GlDevice : public engine::GraphicsDevice {
 public:
  explicit GlDevice(const TtfFonts& fonts);
  // The model alone, for pictures off-screen (backends/offscreen): no interface is set up and
  // DrawUi draws nothing.
  GlDevice();
  ~GlDevice() override;
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Builds the shaders and buffers; the status carries compile logs or GL errors.
  engine::Status Init();

  using engine::GraphicsDevice::BeginFrame;
  void BeginFrame(glm::ivec2 framebufferSize, engine::Color clear, engine::PixelRect region,
                  bool clearRegion) override;
  using engine::GraphicsDevice::BeginRegion;
  void BeginRegion(engine::PixelRect region, bool clearRegion) override;
  void ResizeQuadBuffer(std::size_t quadCount) override;
  void UploadVertices(std::size_t firstVertex,
                      std::span<const engine::BatchVertex> vertices) override;
  using engine::GraphicsDevice::DrawQuads;
  void DrawQuads(const glm::mat4& viewProjection, std::span<const engine::QuadRun> runs) override;
  void ResizeSheets(std::size_t sheetCount, glm::ivec2 atlasSize) override;
  void UploadSheetVertices(std::span<const engine::SheetVertex> vertices) override;
  void UploadSheetTexels(int firstRow, std::span<const engine::Rgba8> texels) override;
  void DrawSheets(const glm::mat4& viewProjection,
                  std::span<const engine::QuadRun> sheets) override;
  using engine::GraphicsDevice::DrawUi;
  void DrawUi(const engine::ui::DrawList& list, float uiScale, std::size_t firstDrawn) override;
  engine::Status ReadPixels(engine::Image& out) override;
  void EndFrame() override;
  engine::Status BeginPicture(glm::ivec2 size) override;
  engine::Status EndPicture(engine::Image& out) override;

 private:
  // Builds the loose quads' program the first time it is needed; false if it cannot be built
  // (said once in the log).
  bool QuadProgramReady();
  enum class ProgramState { kUnbuilt, kBuilt, kFailed };
  ProgramState quadProgram_ = ProgramState::kUnbuilt;
  GlProgram program_;
  GLint viewProjectionUniform_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t quadCapacity_ = 0;  // quads the vertex buffer holds
  glm::ivec2 framebuffer_{0, 0};
  engine::PixelRect region_;  // what this frame clears and draws
  std::unique_ptr<GlUiRenderer> ui_;  // null: no interface
  int reportedErrors_ = 0;
  engine::QuadIndexList indices_;  // what the element buffer holds

  GlProgram sheetProgram_;
  GLint sheetViewProjectionUniform_ = -1;
  GLuint sheetVao_ = 0, sheetVbo_ = 0, sheetIbo_ = 0, atlas_ = 0;
  std::size_t sheetCapacity_ = 0;
  glm::ivec2 atlasSize_{0, 0};
  engine::QuadIndexList sheetIndices_;
  // The picture's framebuffer object, its colour and depth renderbuffers and their size.
  GLuint pictureFbo_ = 0, pictureColor_ = 0, pictureDepth_ = 0;
  glm::ivec2 pictureSize_{0, 0};
  bool inPicture_ = false;
  bool sheetsDrawn_ = false;     // ever, for the warm-up in EndFrame
  int framesWithoutSheets_ = 0;  // frames ended while sheets were there and never drawn
};

// Drains glGetError; logs each error with `where` (at most a few per process, so a broken
// driver cannot flood the log) and returns whether any was pending.
bool ReportGlErrors(const char* where, int& reportedSoFar);

}  // namespace backends
