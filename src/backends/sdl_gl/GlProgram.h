#pragma once
// A linked GLSL program. GlDevice and GlUiRenderer build theirs at start-up from sources that
// leave out the #version line: the back end prepends the one that suits the context (desktop
// "#version 330 core", or "#version 300 es" on a GLES 3 context), so every shader body must stay
// valid in both dialects: explicit attribute and output locations, default float precision
// given, no desktop-only built-ins.
#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "engine/Status.h"

namespace backends {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure the status carries the driver's log and `name`.
  engine::Status Build(std::string_view name, std::string_view versionLine,
                       std::string_view vertexBody, std::string_view fragmentBody);
  GLuint id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

// The #version line for shaders on the current context.
std::string_view GlslVersionLine();

}  // namespace backends
