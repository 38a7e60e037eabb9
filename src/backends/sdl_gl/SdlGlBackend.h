#pragma once
// The desktop back end: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3.0, as on
// the phone), its events fed into engine::Input, its clock, the clipboard, and the GL device.
// main() creates it (or the headless one) and hands it to engine::Runner; the SDL smoke test and
// the GL benchmarks use it directly.
//
// Sizes: WindowSize is SDL's window size (window pixels, what pointer positions use);
// FramebufferSize is the GL drawable size. DpiScale is their ratio where the platform scales
// windows (macOS, Wayland with scaling: window pixels are then points and the framebuffer is
// larger); where the two are equal (X11, Windows) it is the display's DPI / 96, rounded to a
// quarter and kept within 1..4, so the interface can grow its own sizes on a dense screen.
// SdlGlOptions::dpiScale overrides both.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl_gl/SdlEventTranslator.h"
#include "engine/Backend.h"
#include "engine/InputScript.h"
#include "engine/Status.h"

struct SDL_Window;

namespace backends {

class GlDevice;
class GlxRegionPresenter;
class TtfFonts;

// What the app says, and exits 1 on, where it has no display to open its window on.
inline constexpr char kNoDisplayMessage[] = "no display: set DISPLAY, or run with --headless";

struct SdlGlOptions {
  glm::ivec2 windowSize{960, 720};  // window pixels
  std::string title = "Vexelbrush";
  bool vsync = true;
  bool hidden = false;    // no visible window (off-screen checks); GL still draws and reads back
  std::string assetDir;   // the app's assets/ folder; fonts come from its fonts/ folder
  // Where the same fonts are looked for when assetDir has none (an installed package uses the
  // system's); empty: Debian's fonts-dejavu-core folder.
  std::string systemFontDir;
  float dpiScale = 0.0f;  // > 0 replaces the detected scale
  // An OpenGL ES 3.0 context in place of desktop OpenGL 3.3 core (the phone has only ES, so
  // there it is always ES). The drawing is the same on both; see GlDevice.
  bool es = false;
  // From the environment, as the command line read it: whether it names a display at all
  // (DISPLAY or WAYLAND_DISPLAY on X11 and Wayland systems, or a driver in SDL_VIDEODRIVER),
  // and whether SDL_VIDEODRIVER names the driver.
  bool displayNamed = true;
  bool videoDriverNamed = false;
};

class SdlGlBackend : public engine::Backend {
 public:
  // Opens the window, context, fonts and device, and installs the font metrics for layout. On
  // failure `out` stays empty and the status says what failed (with SDL's or GL's message), or
  // is kNoDisplayMessage where SDL found no display (or only one that shows nothing).
  static engine::Status Create(const SdlGlOptions& options, std::unique_ptr<SdlGlBackend>& out);
  ~SdlGlBackend() override;
  SdlGlBackend(const SdlGlBackend&) = delete;
  SdlGlBackend& operator=(const SdlGlBackend&) = delete;

  bool PollEvents(engine::Input& input) override;
  double Now() override;
  glm::ivec2 WindowSize() override { return windowSize_; }
  glm::ivec2 FramebufferSize() override { return framebufferSize_; }
  float DpiScale() override { return dpiScale_; }
  engine::GraphicsDevice& Device() override;
  // The whole frame: a swap, or on X11 with Mesa and no vsync a copy of the whole back buffer
  // (so it keeps the picture for frames that redraw a part).
  void Present() override;
  // X11 with Mesa and no vsync (glXCopySubBufferMESA has no wait for the display), and the back
  // buffer swapped at the window's present size (a copy cannot grow it).
  bool CanPresentRegion() override;
  void PresentRegions(std::span<const engine::PixelRect> regions) override;
  // SDL_WaitEventTimeout: the process sleeps in the window system's wait.
  bool WaitEvents(double seconds) override;
  // Ends a WaitEvents under way, or the next one, from any thread: outside work (a web answer)
  // has something for the next frame. The event it posts carries nothing else.
  void Wake();
  bool TakeContentsLost() override;
  void Attach(engine::World& world) override;
  // A test aid: events fed into SDL's own queue (SDL_PushEvent) at their times, counted from
  // the first PollEvents, so that they reach the scene as the window system's would.
  void SetInputScript(std::vector<engine::ScriptEvent> events);
  // The display's refresh rate in frames per second (60 when SDL cannot tell).
  double RefreshRate() const;

  // Swap interval 1 (wait for the display) or 0 (benchmarks). False if the driver refused.
  bool SetVsync(bool on);
  // Whether the swap now waits for the display.
  bool vsync() const { return vsync_; }
  // Whether the context is OpenGL ES (else desktop OpenGL).
  bool es() const { return es_; }
  // Waits until the GPU has finished everything asked so far, for timing.
  void Finish();
  GlDevice& glDevice() { return *device_; }

 private:
  SdlGlBackend() = default;
  engine::Status Open(const SdlGlOptions& options);
  engine::Status CreateContext(bool es);
  void RefreshSizes();
  void Swap();
  void PushDueScriptEvents();

  SDL_Window* window_ = nullptr;
  bool vsync_ = false;
  bool es_ = false;
  void* context_ = nullptr;  // SDL_GLContext
  bool sdlVideo_ = false, ttf_ = false, textInput_ = false;
  bool contentsLost_ = true;  // nothing shown yet
  std::unique_ptr<TtfFonts> fonts_;
  std::unique_ptr<GlDevice> device_;
  std::unique_ptr<GlxRegionPresenter> regions_;  // null where regions cannot be shown
  SdlEventTranslator translator_;
  glm::ivec2 windowSize_{0, 0}, framebufferSize_{0, 0};
  glm::ivec2 backBufferSize_{0, 0};  // the framebuffer size at the last swap, or at the start
  float dpiScale_ = 1.0f, dpiOverride_ = 0.0f;
  std::uint64_t startTicks_ = 0;
  std::vector<engine::ScriptEvent> script_;
  std::size_t scriptNext_ = 0;
  double scriptStart_ = -1.0;                                 // Now() at the first poll
  std::uint32_t wakeEvent_ = static_cast<std::uint32_t>(-1);  // SDL's "none registered"
};

}  // namespace backends
