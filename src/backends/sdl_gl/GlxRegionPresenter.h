#pragma once
// Shows a rectangle of the back buffer on X11 with Mesa (glXCopySubBufferMESA), so that a frame
// that redrew only the model's rectangle copies just that to the window, and the back buffer
// keeps the whole picture for the next such frame (a swap would leave it undefined). SdlGlBackend
// makes one at start; it is usable only where SDL drives X11 through GLX and the server offers
// GLX_MESA_copy_sub_buffer, and elsewhere the back end swaps whole frames.
//
// A copy does not take a new window size into the back buffer: Mesa's software rasteriser
// re-reads the window's size only at a swap, and a copy of a rectangle larger than the buffer it
// has is refused by the X server (BadValue from MIT-SHM's PutImage, which Xlib's default handler
// turns into an exit). So the back end swaps at a new size, and Present says when a copy was
// refused all the same (the window changed size again between the swap and the next frame). The
// presenter's own X error handler, installed from For to its end, notes such a refusal and passes
// every other error on.
#include <memory>
#include <span>

#include "engine/render/GraphicsDevice.h"

struct SDL_Window;

namespace backends {

class GlxRegionPresenter {
 public:
  // Null when this window cannot present regions (another video driver, EGL, no extension).
  static std::unique_ptr<GlxRegionPresenter> For(SDL_Window* window);
  ~GlxRegionPresenter();
  GlxRegionPresenter(const GlxRegionPresenter&) = delete;
  GlxRegionPresenter& operator=(const GlxRegionPresenter&) = delete;
  // `regions` in framebuffer pixels from the top-left of a framebuffer `height` pixels high.
  // False when the X server refused a copy, of this frame or (where the refusal came after its
  // Present) of the one before: not all was shown, so swap instead.
  bool Present(std::span<const engine::PixelRect> regions, int height);

  // What a copy of its own costs in pixels copied: each copy is a shared-memory put that Mesa
  // waits for, a round trip to the X server. Under Xvfb with llvmpipe, a second 16x16 copy in a
  // frame costs 80-120 us and a copied pixel 0.25-0.4 ns, so a copy is worth some 300,000
  // pixels; two regions whose box holds fewer extra pixels than this go as one copy of the box.
  static constexpr long kCopyPixels = 512 * 512;

 private:
  GlxRegionPresenter() = default;
  void* display_ = nullptr;     // the X11 Display
  unsigned long drawable_ = 0;  // the X11 window, which SDL made current with GLX
  int shmOpcode_ = 0;           // MIT-SHM's major opcode (0: the server has none)
};

}  // namespace backends
