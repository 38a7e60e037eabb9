#include "backends/sdl_gl/GlxRegionPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/glx.h>

#include <cstring>

namespace backends {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The copy's errors while Present waits for them; every other error goes to the handler that
// was there before (SDL's, or Xlib's default).
XErrorHandler previousHandler = nullptr;
int refusedOpcode = 0;
bool copyRefused = false;

int NoteRefusedCopy(Display* display, XErrorEvent* error) {
  constexpr int kShmPutImage = 3;  // X_ShmPutImage of <X11/extensions/shmproto.h>
  if (refusedOpcode != 0 && error->request_code == refusedOpcode &&
      error->minor_code == kShmPutImage && error->error_code == BadValue) {
    copyRefused = true;
    return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace
#endif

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
  int event = 0, error = 0;
  if (!XQueryExtension(display, "MIT-SHM", &presenter->shmOpcode_, &event, &error))
    presenter->shmOpcode_ = 0;
  return presenter;
#else
  (void)window;
  return nullptr;
#endif
}

bool GlxRegionPresenter::Present(std::span<const engine::PixelRect> regions, int height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  auto* display = static_cast<Display*>(display_);
  refusedOpcode = shmOpcode_;
  copyRefused = false;
  previousHandler = XSetErrorHandler(NoteRefusedCopy);
  // GLX counts rows from the bottom.
  for (const engine::PixelRect& region : regions)
    if (!region.empty())
      glXCopySubBufferMESA(display, static_cast<GLXDrawable>(drawable_), region.x,
                           height - region.y - region.height, region.width, region.height);
  XSync(display, False);  // the copies' errors arrive now, while our handler listens
  XSetErrorHandler(previousHandler);
  previousHandler = nullptr;
  return !copyRefused;
#else
  (void)regions;
  (void)height;
  return false;
#endif
}

}  // namespace backends
