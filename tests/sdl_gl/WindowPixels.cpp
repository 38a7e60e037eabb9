// Kept apart from the tests: Xlib's headers define macros (Status, Bool) that clash with ours.
#include "WindowPixels.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

bool ReadCurrentWindow(glm::ivec2 size, std::vector<std::uint32_t>& out) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11)
    return false;
  Display* display = wm.info.x11.display;
  XSync(display, False);  // everything drawn so far has reached the server
  XImage* image = XGetImage(display, wm.info.x11.window, 0, 0, static_cast<unsigned>(size.x),
                            static_cast<unsigned>(size.y), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  out.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x)
      out[static_cast<std::size_t>(y * size.x + x)] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff);
  XDestroyImage(image);
  return true;
#else
  (void)size;
  (void)out;
  return false;
#endif
}
