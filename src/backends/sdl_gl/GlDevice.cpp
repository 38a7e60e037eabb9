#include "backends/sdl_gl/GlDevice.h"

#include <algorithm>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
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

GlDevice::GlDevice(const TtfFonts& fonts) : ui_(fonts) {}

GlDevice::~GlDevice() {
  if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

engine::Status GlDevice::Init() {
  if (engine::Status s = program_.Build("quads", GlslVersionLine(), kVertexShader, kFragmentShader);
      !s)
    return s;
  viewProjectionUniform_ = program_.Uniform("uViewProjection");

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

  if (engine::Status s = ui_.Init(); !s) return s;
  int errors = 0;
  if (ReportGlErrors("device set-up", errors))
    return engine::Status::Error("GL: errors while setting up the device (see the log)");
  return engine::Status::Ok();
}

void GlDevice::BeginFrame(glm::ivec2 framebufferSize, engine::Color clear,
                          engine::PixelRect region) {
  framebuffer_ = framebufferSize;
  region_ = region;
  glViewport(0, 0, std::max(framebufferSize.x, 0), std::max(framebufferSize.y, 0));
  // The clear and every draw of the frame stay inside the region (GL counts rows from the
  // bottom).
  const bool whole = region.x <= 0 && region.y <= 0 && region.width >= framebufferSize.x &&
                     region.height >= framebufferSize.y;
  if (whole) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(region.x, framebufferSize.y - region.y - region.height, std::max(region.width, 0),
              std::max(region.height, 0));
  }
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClearDepth(1.0);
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

void GlDevice::DrawQuads(const glm::mat4& viewProjection, std::span<const engine::QuadRun> runs) {
  const bool changed = indices_.Update(runs, quadCapacity_);
  if (indices_.indexCount() == 0) return;
  glBindVertexArray(vao_);
  if (changed)  // a new store rather than a rewrite: the driver need not wait for the last draw
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.bytes()),
                 indices_.data(), GL_DYNAMIC_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // Single-sided: a quad shows the side from which its corners run counter-clockwise (see
  // engine::Mesh), so the inner sides of the model's boxes cost nothing.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  // Ranged, so the driver need not scan the indices for the vertices they name.
  glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(indices_.firstVertex()),
                      static_cast<GLuint>(indices_.lastVertex()),
                      static_cast<GLsizei>(indices_.indexCount()),
                      indices_.wide() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
}

void GlDevice::DrawUi(const engine::ui::DrawList& list, float uiScale) {
  ui_.Draw(list, uiScale, framebuffer_, region_);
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

void GlDevice::EndFrame() {
  glDisable(GL_SCISSOR_TEST);
  ReportGlErrors("frame", reportedErrors_);
}

}  // namespace backends
