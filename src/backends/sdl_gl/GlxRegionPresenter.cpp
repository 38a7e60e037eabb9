#include "backends/sdl_gl/GlxRegionPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/glx.h>

#include <cstring>

namespace backends {

std::unique_ptr<GlxRegionPresenter> GlxRegionPresenter::For(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (window == nullptr || driver == nullptr || std::strcmp(driver, "x11") != 0) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return nullptr;
  // SDL may drive X11 through EGL; only a current GLX context can copy through GLX.
  if (glXGetCurrentContext() == nullptr) return nullptr;
  Display* display = info.info.x11.display;
  if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer"))
    return nullptr;
  std::unique_ptr<GlxRegionPresenter> presenter(new GlxRegionPresenter());
  presenter->display_ = display;
  presenter->drawable_ = info.info.x11.window;
  return presenter;
#else
  (void)window;
  return nullptr;
#endif
}

void GlxRegionPresenter::Present(engine::PixelRect region, int height) {
  if (region.empty()) return;
  // GLX counts rows from the bottom.
  glXCopySubBufferMESA(static_cast<Display*>(display_), static_cast<GLXDrawable>(drawable_),
                       region.x, height - region.y - region.height, region.width, region.height);
}

}  // namespace backends
