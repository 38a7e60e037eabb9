/*
 * Compiles a vertex and a fragment stage separately, links them, and returns the driver's log in
 * the status of whichever step fails first. Build works on local handles and sets the member only
 * after a successful link, so each early return must delete what was created before it. Building
 * and deleting both need the GL context current.
 */
#include "backends/sdl_gl/GlProgram.h"

#include <algorithm>
#include <vector>

namespace backends {

namespace {

// The reported length counts the terminating NUL and is 0 when there is no log; the buffer keeps
// at least one zeroed byte, so that case gives an empty string.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  return std::string(text.data());
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  return std::string(text.data());
}

// Returns 0 and fills `error` when the stage does not compile.
GLuint CompileStage(GLenum stage, std::string_view versionLine, std::string_view body,
                    std::string& error) {
  // GLSL requires #version before any other code and on its own line, hence the newline.
  const std::string source = std::string(versionLine) + "\n" + std::string(body);
  const char* text = source.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

engine::Status GlProgram::Build(std::string_view name, std::string_view versionLine,
                                std::string_view vertexBody, std::string_view fragmentBody) {
  std::string error;
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, versionLine, vertexBody, error);
  if (vs == 0)
    return engine::Status::Error("GL: vertex shader '" + std::string(name) + "': " + error);
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, versionLine, fragmentBody, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return engine::Status::Error("GL: fragment shader '" + std::string(name) + "': " + error);
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);  // only flagged: they live on while attached
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = ProgramLog(program);
    glDeleteProgram(program);
    return engine::Status::Error("GL: program '" + std::string(name) + "' does not link: " + error);
  }
  // Replaced only now, so a failed rebuild leaves the earlier program usable. After a successful
  // one, uniform locations must be looked up again.
  if (program_ != 0) glDeleteProgram(program_);
  program_ = program;
  return engine::Status::Ok();
}

// Asks epoxy about the current context, so one must be current before the call.
std::string_view GlslVersionLine() {
  return epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es";
}

}  // namespace backends
