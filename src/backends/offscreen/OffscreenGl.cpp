#include "backends/offscreen/OffscreenGl.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl_gl/GlDevice.h"
#include "engine/Log.h"

namespace backends {

namespace {

std::string EglFailure(const std::string& what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return "EGL: " + what + " (error " + code + ")";
}

const char* GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

}  // namespace

engine::Status OffscreenGl::Create(bool es, std::unique_ptr<OffscreenGl>& out) {
  std::unique_ptr<OffscreenGl> gl(new OffscreenGl());
  if (engine::Status s = gl->Open(es); !s) return s;  // the destructor undoes what opened
  out = std::move(gl);
  return engine::Status::Ok();
}

engine::Status OffscreenGl::Open(bool es) {
  // A picture leaves nothing behind in the user's folders: Mesa would keep its compiled shaders
  // in ~/.cache (XDG_CACHE_HOME) otherwise. A user who set the variable keeps their choice.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  // libepoxy opens libEGL itself; without it every EGL call would end the process.
  if (!epoxy_has_egl()) return engine::Status::NotFound("EGL: libEGL.so.1 is not there (libegl1)");
  // The platforms are client extensions, asked of no display. eglGetPlatformDisplayEXT rather
  // than EGL 1.5's eglGetPlatformDisplay: libepoxy can only tell the version of a display.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  const auto has = [client](const char* name) {
    return client != nullptr && epoxy_extension_in_string(client, name);
  };
  if (!has("EGL_EXT_platform_base"))
    return engine::Status::NotFound("EGL: the driver offers no platforms (EGL_EXT_platform_base)");
  EGLDisplay display = EGL_NO_DISPLAY;
  if (has("EGL_MESA_platform_surfaceless")) {
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    platform_ = "surfaceless";
  }
  if (display == EGL_NO_DISPLAY && has("EGL_EXT_platform_device") &&
      has("EGL_EXT_device_enumeration")) {
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (eglQueryDevicesEXT(8, devices, &count) && count > 0) {
      display = eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr);
      platform_ = "device";
    }
  }
  if (display == EGL_NO_DISPLAY)
    return engine::Status::NotFound(
        EglFailure("no display without a window system (neither Mesa's surfaceless platform "
                   "nor an EGL device)"));
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor))
    return engine::Status::Error(EglFailure("cannot initialise the " + platform_ + " display"));
  display_ = display;
  if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context"))
    return engine::Status::NotFound("EGL: the " + platform_ +
                                    " display has no contexts without a surface "
                                    "(EGL_KHR_surfaceless_context)");
  if (engine::Status s = CreateContext(es); !s) return s;

  const bool desktop = epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  renderer_ =
      std::string(desktop ? "OpenGL " : "") + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER);
  if ((desktop && version < 33) || (!desktop && version < 30))
    return engine::Status::Error("GL: OpenGL 3.3 or OpenGL ES 3.0 is needed; the driver gives " +
                                 renderer_);
  device_ = std::make_unique<GlDevice>();
  return device_->Init();
}

engine::Status OffscreenGl::CreateContext(bool es) {
  EGLDisplay display = display_;
  // Desktop OpenGL 3.3 core unless ES is asked for; ES 3.0 when the driver has no desktop GL.
  struct Try {
    EGLenum api;
    EGLint renderable;
    std::vector<EGLint> attributes;
  };
  std::vector<Try> tries;
  if (!es)
    tries.push_back(
        {EGL_OPENGL_API,
         EGL_OPENGL_BIT,
         {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
          EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE}});
  tries.push_back({EGL_OPENGL_ES_API,
                   EGL_OPENGL_ES3_BIT,
                   {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE}});
  std::string failures;
  for (const Try& t : tries) {
    if (!eglBindAPI(t.api)) {
      failures += " " + EglFailure("no API " + std::to_string(t.api)) + ";";
      continue;
    }
    // A config only says which API it can render; no surface is ever made from it.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, t.renderable, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1)
      config = nullptr;  // EGL_KHR_no_config_context, where the driver has it
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, t.attributes.data());
    if (context == EGL_NO_CONTEXT) {
      failures += " " +
                  EglFailure(t.api == EGL_OPENGL_API ? "no OpenGL 3.3 core context"
                                                     : "no OpenGL ES 3.0 context") +
                  ";";
      continue;
    }
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
      return engine::Status::Error(EglFailure("cannot make the context current"));
    return engine::Status::Ok();
  }
  return engine::Status::Error("EGL: no context:" + failures);
}

OffscreenGl::~OffscreenGl() {
  device_.reset();  // its GL objects go while the context is still current
  // The display itself stays initialised: an EGL display is one per process (a second Create
  // gets the same one back), and terminating it would unload Mesa's driver, whose few lasting
  // blocks the leak check would then see without an owner.
  if (display_ != nullptr) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != nullptr) eglDestroyContext(display_, context_);
  }
}

}  // namespace backends
