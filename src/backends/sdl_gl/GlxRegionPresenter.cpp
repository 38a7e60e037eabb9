#include "backends/sdl_gl/GlxRegionPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/glx.h>

#include <cstring>
#include <utility>

#include "engine/render/Regions.h"

namespace backends {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The presenter's handler, installed for its lifetime: a refused copy is noted, every other
// error goes to the handler that was there before (SDL's, or Xlib's default). Xlib calls it on
// the thread that reads the connection, the one that draws.
XErrorHandler previousHandler = nullptr;
int refusedOpcode = 0;  // 0: no presenter listens
bool copyRefused = false;
int presenters = 0;  // alive, with the handler installed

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
  if (XQueryExtension(display, "MIT-SHM", &presenter->shmOpcode_, &event, &error) &&
      presenter->shmOpcode_ != 0) {
    XSync(display, False);  // errors of before go to the handler of before
    if (presenters++ == 0) {
      previousHandler = XSetErrorHandler(NoteRefusedCopy);
      copyRefused = false;
    }
    refusedOpcode = presenter->shmOpcode_;
  } else {
    presenter->shmOpcode_ = 0;
  }
  return presenter;
#else
  (void)window;
  return nullptr;
#endif
}

GlxRegionPresenter::~GlxRegionPresenter() {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Before its window and display go: the handler of before comes back with the last one. Where
  // another handler was installed over ours, it may still pass errors on to ours, which then
  // passes everything on.
  if (shmOpcode_ == 0 || --presenters > 0) return;
  refusedOpcode = 0;
  const XErrorHandler current = XSetErrorHandler(previousHandler);
  if (current != NoteRefusedCopy) XSetErrorHandler(current);
#endif
}

bool GlxRegionPresenter::Present(std::span<const engine::PixelRect> regions, int height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  auto* display = static_cast<Display*>(display_);
  // Mesa waits for the server after each shared-memory put, so a refused copy is known when
  // the copy returns, and the frame needs no wait of its own for it (a round trip to the server
  // that costs more than a small frame's drawing). A refusal that comes later is told by the
  // next Present.
  bool refused = std::exchange(copyRefused, false);
  // The back buffer holds the whole picture, so the box around two regions shows the same as
  // the two; it is copied instead where its extra pixels cost less than a copy of its own.
  // GLX counts rows from the bottom.
  for (const engine::PixelRect& copy : engine::CoalesceRegions(regions, kCopyPixels))
    glXCopySubBufferMESA(display, static_cast<GLXDrawable>(drawable_), copy.x,
                         height - copy.y - copy.height, copy.width, copy.height);
  refused = std::exchange(copyRefused, false) || refused;
  return !refused;
#else
  (void)regions;
  (void)height;
  return false;
#endif
}

}  // namespace backends
