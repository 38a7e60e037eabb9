#include "backends/sdl_gl/GlDevice.h"

#include <algorithm>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/image/Image.h"

namespace backends {

using engine::BatchVertex;

namespace {

constexpr int kMaxReportedErrors = 16;

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;  // world space
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Quads are opaque: hidden cells never reach the buffer (the batcher collapses them), so the
// shader has no discard and the depth test can reject fragments early.
constexpr const char* kFragmentShader = R"(
precision mediump float;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, 1.0);
}
)";

// Sheets: the cells' colours come from the atlas, one texel per cell, read without filtering.
// The lookup is clamped to the sheet's own texels, as a pixel centre on the sheet's edge can
// interpolate to a hair outside them. A texel of alpha 0 is a hidden cell.
constexpr const char* kSheetVertexShader = R"(
layout(location = 0) in vec3 aPosition;  // world space
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aBox;
uniform mat4 uViewProjection;
out vec2 vTexel;
flat out vec4 vBox;
void main() {
  vTexel = aTexel;
  vBox = aBox;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kSheetFragmentShader = R"(
precision highp float;
in vec2 vTexel;
flat in vec4 vBox;
uniform lowp sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 cell = texelFetch(uAtlas, ivec2(clamp(floor(vTexel), vBox.xy, vBox.zw)), 0);
  if (cell.a < 0.5) discard;
  fragColor = vec4(cell.rgb, 1.0);
}
)";

// The atlas's texture unit, apart from the interface's (unit 0, which has sampler objects).
constexpr GLint kAtlasUnit = 1;

// The model's state: depth-tested, opaque, single-sided (a quad shows the side from which its
// corners run counter-clockwise, see engine::Mesh, so the inner sides of the boxes cost
// nothing).
void SetModelState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
}

// Draws the quads of `list` from the bound VAO, uploading the list to its element buffer first
// when it changed (a new store rather than a rewrite: the driver need not wait for the last
// draw). Ranged, so the driver need not scan the indices for the vertices they name.
void DrawIndexed(const engine::QuadIndexList& list, bool changed) {
  if (changed)
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.bytes()), list.data(),
                 GL_DYNAMIC_DRAW);
  glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(list.firstVertex()),
                      static_cast<GLuint>(list.lastVertex()),
                      static_cast<GLsizei>(list.indexCount()),
                      list.wide() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
}

const char* GlErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "unknown GL error";
  }
}

}  // namespace

bool ReportGlErrors(const char* where, int& reportedSoFar) {
  bool any = false;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    any = true;
    if (reportedSoFar < kMaxReportedErrors)
      engine::log::Error("GL: {} (0x{:04x}) in {}", GlErrorName(e), static_cast<unsigned>(e),
                         where);
    if (++reportedSoFar == kMaxReportedErrors)
      engine::log::Error("GL: further errors are not reported");
  }
  return any;
}

GlDevice::GlDevice(const TtfFonts& fonts) : ui_(std::make_unique<GlUiRenderer>(fonts)) {}

GlDevice::GlDevice() = default;

GlDevice::~GlDevice() {
  if (pictureFbo_ != 0) glDeleteFramebuffers(1, &pictureFbo_);
  if (pictureColor_ != 0) glDeleteRenderbuffers(1, &pictureColor_);
  if (pictureDepth_ != 0) glDeleteRenderbuffers(1, &pictureDepth_);
  if (atlas_ != 0) glDeleteTextures(1, &atlas_);
  if (sheetIbo_ != 0) glDeleteBuffers(1, &sheetIbo_);
  if (sheetVbo_ != 0) glDeleteBuffers(1, &sheetVbo_);
  if (sheetVao_ != 0) glDeleteVertexArrays(1, &sheetVao_);
  if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

engine::Status GlDevice::Init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);  // recorded in the VAO
  const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BatchVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(BatchVertex, color)));
  glBindVertexArray(0);

  if (engine::Status s = sheetProgram_.Build("sheets", GlslVersionLine(), kSheetVertexShader,
                                             kSheetFragmentShader);
      !s)
    return s;
  sheetViewProjectionUniform_ = sheetProgram_.Uniform("uViewProjection");
  glUseProgram(sheetProgram_.id());
  glUniform1i(sheetProgram_.Uniform("uAtlas"), kAtlasUnit);
  glUseProgram(0);
  glGenVertexArrays(1, &sheetVao_);
  glGenBuffers(1, &sheetVbo_);
  glGenBuffers(1, &sheetIbo_);
  glGenTextures(1, &atlas_);
  glBindVertexArray(sheetVao_);
  glBindBuffer(GL_ARRAY_BUFFER, sheetVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sheetIbo_);
  const auto sheetStride = static_cast<GLsizei>(sizeof(engine::SheetVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sheetStride,
                        reinterpret_cast<void*>(offsetof(engine::SheetVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sheetStride,
                        reinterpret_cast<void*>(offsetof(engine::SheetVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sheetStride,
                        reinterpret_cast<void*>(offsetof(engine::SheetVertex, minU)));
  glBindVertexArray(0);

  if (ui_)
    if (engine::Status s = ui_->Init(); !s) return s;
  int errors = 0;
  if (ReportGlErrors("device set-up", errors))
    return engine::Status::Error("GL: errors while setting up the device (see the log)");
  return engine::Status::Ok();
}

void GlDevice::BeginFrame(glm::ivec2 framebufferSize, engine::Color clear,
                          engine::PixelRect region, bool clearRegion) {
  framebuffer_ = framebufferSize;
  glViewport(0, 0, std::max(framebufferSize.x, 0), std::max(framebufferSize.y, 0));
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  BeginRegion(region, clearRegion);
}

void GlDevice::BeginRegion(engine::PixelRect region, bool clearRegion) {
  region_ = region;
  // The clear and every draw that follows stay inside the region (GL counts rows from the
  // bottom).
  const bool whole = region.x <= 0 && region.y <= 0 && region.width >= framebuffer_.x &&
                     region.height >= framebuffer_.y;
  if (whole) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(region.x, framebuffer_.y - region.y - region.height, std::max(region.width, 0),
              std::max(region.height, 0));
  }
  if (!clearRegion) return;  // for a software driver, a scissored clear is a draw of its own
  glDepthMask(GL_TRUE);
  // The depth clears to GL's initial clear value, 1.0, which nothing here changes (and
  // glClearDepth, a desktop call, is not in OpenGL ES).
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlDevice::ResizeQuadBuffer(std::size_t quadCount) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount * 4 * sizeof(BatchVertex)),
               nullptr, GL_DYNAMIC_DRAW);
  quadCapacity_ = quadCount;
  // The width of the indices may change with the capacity: the next draw uploads them anew.
  indices_.Invalidate();
}

void GlDevice::UploadVertices(std::size_t firstVertex, std::span<const BatchVertex> vertices) {
  if (vertices.empty()) return;
  if (firstVertex > quadCapacity_ * 4 || vertices.size() > quadCapacity_ * 4 - firstVertex) {
    engine::log::Error(
        "GL: upload of vertices [{}, {}) is outside the quad buffer of {} vertices; ignored",
        firstVertex, firstVertex + vertices.size(), quadCapacity_ * 4);
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstVertex * sizeof(BatchVertex)),
                  static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data());
}

bool GlDevice::QuadProgramReady() {
  if (quadProgram_ == ProgramState::kUnbuilt) {
    // Built on first use: the model is sheets, and a software driver's cold start pays for
    // every program it compiles.
    if (engine::Status s =
            program_.Build("quads", GlslVersionLine(), kVertexShader, kFragmentShader);
        !s) {
      engine::log::Error("GL: loose quads cannot be drawn: {}", s.message());
      quadProgram_ = ProgramState::kFailed;
    } else {
      viewProjectionUniform_ = program_.Uniform("uViewProjection");
      quadProgram_ = ProgramState::kBuilt;
    }
  }
  return quadProgram_ == ProgramState::kBuilt;
}

void GlDevice::DrawQuads(const glm::mat4& viewProjection, std::span<const engine::QuadRun> runs) {
  const bool changed = indices_.Update(runs, quadCapacity_);
  if (indices_.indexCount() == 0 || !QuadProgramReady()) return;
  glBindVertexArray(vao_);
  SetModelState();
  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  DrawIndexed(indices_, changed);
  glBindVertexArray(0);
}

void GlDevice::ResizeSheets(std::size_t sheetCount, glm::ivec2 atlasSize) {
  glBindBuffer(GL_ARRAY_BUFFER, sheetVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(sheetCount * 4 * sizeof(engine::SheetVertex)), nullptr,
               GL_STATIC_DRAW);
  sheetCapacity_ = sheetCount;
  sheetIndices_.Invalidate();
  atlasSize_ = glm::max(atlasSize, glm::ivec2(0));
  glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(atlasSize_.x, 1), std::max(atlasSize_.y, 1), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // One level, read with texelFetch: complete without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glActiveTexture(GL_TEXTURE0);
}

void GlDevice::UploadSheetVertices(std::span<const engine::SheetVertex> vertices) {
  if (vertices.empty()) return;
  if (vertices.size() > sheetCapacity_ * 4) {
    engine::log::Error("GL: {} sheet corners for room of {} sheets; ignored", vertices.size(),
                       sheetCapacity_);
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, sheetVbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size_bytes()),
                  vertices.data());
}

void GlDevice::UploadSheetTexels(int firstRow, std::span<const engine::Rgba8> texels) {
  if (texels.empty() || atlasSize_.x <= 0) return;
  const std::size_t width = static_cast<std::size_t>(atlasSize_.x);
  const std::size_t rows = texels.size() / width;
  if (firstRow < 0 || texels.size() % width != 0 ||
      static_cast<std::size_t>(firstRow) + rows > static_cast<std::size_t>(atlasSize_.y)) {
    engine::log::Error("GL: atlas upload of {} texels from row {} does not fit {}x{}; ignored",
                       texels.size(), firstRow, atlasSize_.x, atlasSize_.y);
    return;
  }
  glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, atlasSize_.x, static_cast<GLsizei>(rows), GL_RGBA,
                  GL_UNSIGNED_BYTE, texels.data());
  glActiveTexture(GL_TEXTURE0);
}

void GlDevice::DrawSheets(const glm::mat4& viewProjection,
                          std::span<const engine::QuadRun> sheets) {
  const bool changed = sheetIndices_.Update(sheets, sheetCapacity_);
  if (sheetIndices_.indexCount() == 0) return;
  glBindVertexArray(sheetVao_);
  SetModelState();
  glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(sheetProgram_.id());
  glUniformMatrix4fv(sheetViewProjectionUniform_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  sheetsDrawn_ = true;
  DrawIndexed(sheetIndices_, changed);
  glBindVertexArray(0);
}

void GlDevice::DrawUi(const engine::ui::DrawList& list, float uiScale, std::size_t firstDrawn) {
  if (ui_) ui_->Draw(list, uiScale, framebuffer_, region_, firstDrawn);
}

engine::Status GlDevice::ReadPixels(engine::Image& out) {
  const int w = framebuffer_.x, h = framebuffer_.y;
  if (w <= 0 || h <= 0) return engine::Status::Error("GL: nothing drawn yet to read");
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (ReportGlErrors("ReadPixels", reportedErrors_))
    return engine::Status::Error("GL: reading the frame failed");
  // The window is opaque whatever the blending left in alpha (or whether the surface has alpha).
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  // GL's rows start at the bottom, as an Image's do.
  out.Assign(w, h, std::move(pixels));
  return engine::Status::Ok();
}

engine::Status GlDevice::BeginPicture(glm::ivec2 size) {
  if (inPicture_) return engine::Status::Error("GL: a picture is already being drawn");
  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  if (size.x <= 0 || size.y <= 0 || size.x > largest || size.y > largest)
    return engine::Status::Invalid("GL: a picture of " + std::to_string(size.x) + "x" +
                                   std::to_string(size.y) + " is beyond the driver's " +
                                   std::to_string(largest) + " pixels");
  if (size != pictureSize_ || pictureFbo_ == 0) {
    if (pictureFbo_ == 0) {
      glGenFramebuffers(1, &pictureFbo_);
      glGenRenderbuffers(1, &pictureColor_);
      glGenRenderbuffers(1, &pictureDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, pictureColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, pictureDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pictureColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, pictureDepth_);
    pictureSize_ = size;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
  }
  const GLenum complete = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (complete != GL_FRAMEBUFFER_COMPLETE || ReportGlErrors("BeginPicture", reportedErrors_)) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    pictureSize_ = {0, 0};  // made again next time
    return engine::Status::Error("GL: cannot make a picture of " + std::to_string(size.x) + "x" +
                                 std::to_string(size.y) + " (framebuffer status " +
                                 std::to_string(complete) + ")");
  }
  inPicture_ = true;
  return engine::Status::Ok();
}

engine::Status GlDevice::EndPicture(engine::Image& out) {
  if (!inPicture_) return engine::Status::Error("GL: no picture is being drawn");
  inPicture_ = false;
  const int w = pictureSize_.x, h = pictureSize_.y;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (ReportGlErrors("EndPicture", reportedErrors_))
    return engine::Status::Error("GL: reading the picture failed");
  out.Assign(w, h, std::move(pixels));  // GL's rows start at the bottom, as an Image's do
  return engine::Status::Ok();
}

void GlDevice::EndFrame() {
  // A model that the first frames leave out (under the welcome panel) would have its shader
  // compiled by the frame that first shows it, which a software driver makes tens of
  // milliseconds late. So the second frame without it draws one sheet into an empty scissor
  // box: every pixel stays, and the compile is done while nobody waits on it.
  if (!sheetsDrawn_ && sheetCapacity_ > 0 && ++framesWithoutSheets_ == 2) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    const engine::QuadRun first{0, 1};
    DrawSheets(glm::mat4(1.0f), std::span<const engine::QuadRun>(&first, 1));
  }
  glDisable(GL_SCISSOR_TEST);
  ReportGlErrors("frame", reportedErrors_);
}

}  // namespace backends
