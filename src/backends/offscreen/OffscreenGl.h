#pragma once
// An OpenGL context with no window and no display, for pictures drawn off-screen (the command
// line's --render): EGL, through libepoxy, on Mesa's surfaceless platform, else on the first
// EGL device (EGL_EXT_platform_device), so neither an X server nor a Wayland compositor nor GLX
// is needed. The context is desktop OpenGL 3.3 core, or OpenGL ES 3.0 where asked for or where
// the driver has no desktop OpenGL; the drawing is the same on both (see GlDevice). It has no
// framebuffer of its own: pictures go to GlDevice's framebuffer object. Created and used on one
// thread, current there for its whole life.
#include <memory>
#include <string>

#include "engine/Status.h"

namespace backends {

class GlDevice;

class OffscreenGl {
 public:
  // Opens the display, the context and a GlDevice that draws the model alone. On failure `out`
  // stays empty and the status says what was missing, with EGL's error.
  static engine::Status Create(bool es, std::unique_ptr<OffscreenGl>& out);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  GlDevice& device() { return *device_; }
  // "surfaceless" or "device": the EGL platform in use, and the driver's own words for the GL.
  const std::string& platform() const { return platform_; }
  const std::string& renderer() const { return renderer_; }

 private:
  OffscreenGl() = default;
  engine::Status Open(bool es);
  engine::Status CreateContext(bool es);

  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  std::string platform_, renderer_;
  std::unique_ptr<GlDevice> device_;
};

}  // namespace backends
