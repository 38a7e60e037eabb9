#include "backends/sdl_gl/SdlGlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "backends/sdl_gl/GlDevice.h"
#include "backends/sdl_gl/GlxRegionPresenter.h"
#include "backends/sdl_gl/TtfFonts.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace backends {

namespace {

engine::Status SdlFailure(const std::string& what) {
  return engine::Status::Error("SDL: " + what + ": " + SDL_GetError());
}

// Colour, depth and buffering; set again after a context fallback resets the attributes.
void SetSurfaceAttributes() {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// SDL's drivers that open no window anyone sees. SDL falls back to them by itself when every
// real one fails (its offscreen driver then draws into nothing for as long as the app runs).
constexpr int kVideoStartAttempts = 4;

bool ShowsNothing(const char* driver) {
  for (const char* name : {"offscreen", "dummy", "evdev"})
    if (driver != nullptr && std::strcmp(driver, name) == 0) return true;
  return false;
}

const char* GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

// What the context is asked for; set before the window opens, as SDL's X11 driver picks GLX or
// EGL for the window from them.
void SetContextAttributes(bool es) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  if (es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS,
                        SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);  // macOS wants it
  }
}

}  // namespace

engine::Status SdlGlBackend::Create(const SdlGlOptions& options,
                                    std::unique_ptr<SdlGlBackend>& out) {
  std::unique_ptr<SdlGlBackend> backend(new SdlGlBackend());
  if (engine::Status s = backend->Open(options); !s) return s;  // the destructor undoes what opened
  out = std::move(backend);
  return engine::Status::Ok();
}

engine::Status SdlGlBackend::Open(const SdlGlOptions& options) {
  // Fingers are touches alone and the mouse is a mouse alone: the engine's input makes the
  // pointer of the first finger itself (see SdlEventTranslator), so a tap is never also a click.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");            // Back arrives as SDLK_AC_BACK
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");  // a window app, not a game
  // SIGTERM and SIGINT are engine::QuitSignals' (one clean quit for every back end); SDL's own
  // handlers would turn them into a quit event instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  // A driver asked for by name (SDL_VIDEODRIVER) is the user's choice, even one that shows
  // nothing; one SDL fell back to means the display named could not be reached. SDL's X11
  // driver now and then fails its start on a server that is there (about one start in a
  // hundred on Xvfb, "devindex (-2) must not be negative") and the next start succeeds, so a
  // fallback is tried again a few times before the display counts as unreachable.
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (!options.displayNamed) return engine::Status::NotFound(kNoDisplayMessage);
      return SdlFailure("cannot start video");
    }
    sdlVideo_ = true;
    if (options.videoDriverNamed || !ShowsNothing(SDL_GetCurrentVideoDriver())) break;
    if (!options.displayNamed || attempt == kVideoStartAttempts)
      return engine::Status::NotFound(kNoDisplayMessage);
    engine::log::Info("SDL: the display's driver did not start ({}); trying again", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlVideo_ = false;
  }
  wakeEvent_ = SDL_RegisterEvents(1);
  if (TTF_Init() != 0)
    return engine::Status::Error(std::string("SDL_ttf: cannot start: ") + TTF_GetError());
  ttf_ = true;

  fonts_ = std::make_unique<TtfFonts>();
  // An assets folder without fonts of its own (the Debian package's) uses the system's copy
  // of the same family.
  std::string fontDir =
      (options.assetDir.empty() ? std::string(".") : options.assetDir) + "/fonts/";
  const std::string systemFonts =
      (options.systemFontDir.empty() ? std::string(VX_SYSTEM_FONT_DIR) : options.systemFontDir) +
      "/";
  std::error_code ec;
  // With neither, the error names the assets folder's file: that is the folder the user chose.
  if (!std::filesystem::exists(fontDir + "DejaVuSans.ttf", ec) &&
      std::filesystem::exists(systemFonts + "DejaVuSans.ttf", ec))
    fontDir = systemFonts;
  if (engine::Status s = fonts_->Load(fontDir + "DejaVuSans.ttf", fontDir + "DejaVuSans-Bold.ttf");
      !s)
    return s;

#if defined(__ANDROID__)
  const bool es = true;
#else
  const bool es = options.es;
#endif
  SDL_GL_ResetAttributes();
  SetSurfaceAttributes();
  SetContextAttributes(es);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(options.windowSize.x, 1), std::max(options.windowSize.y, 1), flags);
  if (window_ == nullptr) return SdlFailure("cannot open a window");
  if (engine::Status s = CreateContext(es); !s) return s;
  SetVsync(options.vsync);

  device_ = std::make_unique<GlDevice>(*fonts_);
  if (engine::Status s = device_->Init(); !s) return s;
  regions_ = GlxRegionPresenter::For(window_);
  engine::log::Info("GL: frames are shown {}",
                    regions_
                        ? "by the changed rectangle where vsync is off (GLX_MESA_copy_sub_buffer)"
                        : "whole (swap)");

  dpiOverride_ = options.dpiScale;
  RefreshSizes();
  backBufferSize_ = framebufferSize_;  // the driver sized it with the window
  engine::ui::SetTextMetrics(fonts_.get());
  // Desktop SDL sends text events from the start; the call also keeps that true where it
  // would not (on the phone this is where the on-screen keyboard will be asked for instead).
  SDL_StartTextInput();
  textInput_ = true;
  startTicks_ = SDL_GetPerformanceCounter();
  return engine::Status::Ok();
}

engine::Status SdlGlBackend::CreateContext(bool es) {
  context_ = SDL_GL_CreateContext(window_);
  // ES was asked for by name (or is all the platform has): no fallback to another API.
  if (context_ == nullptr && es) return SdlFailure("cannot create an OpenGL ES 3.0 context");
  if (context_ == nullptr) {
    engine::log::Error("SDL: no OpenGL 3.3 core context ({}); trying the driver's default context",
                       SDL_GetError());
    SDL_GL_ResetAttributes();
    SetSurfaceAttributes();
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) return SdlFailure("cannot create an OpenGL context");
  }
  if (SDL_GL_MakeCurrent(window_, context_) != 0)
    return SdlFailure("cannot make the OpenGL context current");
  const bool desktop = epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  engine::log::Info("GL: {}{} on {}", desktop ? "OpenGL " : "", GlString(GL_VERSION),
                    GlString(GL_RENDERER));
  if (es && (desktop || version < 30))
    return engine::Status::Error(std::string("GL: OpenGL ES 3.0 is needed; the driver gives ") +
                                 GlString(GL_VERSION) + " on " + GlString(GL_RENDERER));
  if ((desktop && version < 33) || (!desktop && version < 30))
    return engine::Status::Error(
        std::string("GL: OpenGL 3.3 or OpenGL ES 3.0 is needed; the driver gives ") +
        GlString(GL_VERSION) + " on " + GlString(GL_RENDERER));
  es_ = !desktop;
  return engine::Status::Ok();
}

SdlGlBackend::~SdlGlBackend() {
  if (&engine::ui::CurrentTextMetrics() == fonts_.get()) engine::ui::SetTextMetrics(nullptr);
  if (textInput_) SDL_StopTextInput();
  if (context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
  device_.reset();  // its GL objects go while the context is still current
  regions_.reset();  // it speaks to the display, which SDL closes below
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  fonts_.reset();  // fonts close before SDL_ttf stops
  if (ttf_) TTF_Quit();
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlGlBackend::RefreshSizes() {
  int w = 0, h = 0, fw = 0, fh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &fw, &fh);
  windowSize_ = {w, h};
  framebufferSize_ = {fw, fh};
  const float ratio = w > 0 && fw > 0 ? static_cast<float>(fw) / static_cast<float>(w) : 1.0f;
  fonts_->SetScale(ratio);
  if (dpiOverride_ > 0.0f) {
    dpiScale_ = dpiOverride_;
  } else if (ratio != 1.0f) {
    dpiScale_ = ratio;
  } else {
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
      dpiScale_ = std::clamp(std::round(ddpi / 96.0f * 4.0f) / 4.0f, 1.0f, 4.0f);
    else
      dpiScale_ = 1.0f;
  }
}

void SdlGlBackend::SetInputScript(std::vector<engine::ScriptEvent> events) {
  script_ = std::move(events);
  scriptNext_ = 0;
}

void SdlGlBackend::PushDueScriptEvents() {
  if (scriptNext_ >= script_.size()) return;
  if (scriptStart_ < 0.0) scriptStart_ = Now();
  const double at = Now() - scriptStart_;
  const Uint32 window = window_ ? SDL_GetWindowID(window_) : 0;
  const glm::vec2 size = glm::max(glm::vec2(windowSize_), glm::vec2(1.0f));
  for (; scriptNext_ < script_.size() && script_[scriptNext_].time <= at; ++scriptNext_) {
    const engine::ScriptEvent& s = script_[scriptNext_];
    using K = engine::ScriptEvent::Kind;
    SDL_Event e{};
    switch (s.kind) {
      case K::FingerDown:
      case K::FingerMove:
      case K::FingerUp:
        e.type = s.kind == K::FingerDown ? SDL_FINGERDOWN
                 : s.kind == K::FingerUp ? SDL_FINGERUP
                                         : SDL_FINGERMOTION;
        e.tfinger.touchId = 1;  // a touch screen of its own, not SDL_MOUSE_TOUCHID
        e.tfinger.fingerId = s.finger;
        e.tfinger.x = s.position.x / size.x;
        e.tfinger.y = s.position.y / size.y;
        e.tfinger.pressure = s.kind == K::FingerUp ? 0.0f : 1.0f;
        e.tfinger.windowID = window;
        break;
      case K::MouseMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window;
        e.motion.x = static_cast<Sint32>(std::lround(s.position.x));
        e.motion.y = static_cast<Sint32>(std::lround(s.position.y));
        break;
      case K::MouseDown:
      case K::MouseUp:
        e.type = s.kind == K::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window;
        e.button.button = s.button == 0   ? SDL_BUTTON_LEFT
                          : s.button == 1 ? SDL_BUTTON_RIGHT
                                          : SDL_BUTTON_MIDDLE;
        e.button.state = s.kind == K::MouseDown ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(s.position.x));
        e.button.y = static_cast<Sint32>(std::lround(s.position.y));
        break;
      case K::Wheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window;
        e.wheel.y = static_cast<Sint32>(std::lround(s.wheel));
        e.wheel.preciseY = s.wheel;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        break;
      case K::Key: {
        const int k = static_cast<int>(s.key);
        SDL_Keycode code = SDLK_HOME;
        if (k >= static_cast<int>(engine::Key::A) && k <= static_cast<int>(engine::Key::Z))
          code = SDLK_a + (k - static_cast<int>(engine::Key::A));
        else if (k >= static_cast<int>(engine::Key::Num0) &&
                 k <= static_cast<int>(engine::Key::Num9))
          code = SDLK_0 + (k - static_cast<int>(engine::Key::Num0));
        e.type = SDL_KEYDOWN;
        e.key.windowID = window;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        break;
      }
    }
    SDL_PushEvent(&e);
  }
}

bool SdlGlBackend::PollEvents(engine::Input& input) {
  PushDueScriptEvents();
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (!translator_.Apply(e, input, glm::vec2(windowSize_))) running = false;
    // A resize in the middle of the queue matters to the finger positions after it.
    if (e.type == SDL_WINDOWEVENT) {
      RefreshSizes();
      input.NoteEvent();
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          contentsLost_ = true;
          break;
        default:
          break;
      }
    }
  }
  return running;
}

bool SdlGlBackend::WaitEvents(double seconds) {
  // The script's next event ends the wait as the window system's would.
  if (scriptNext_ < script_.size() && scriptStart_ >= 0.0)
    seconds = std::min(seconds, std::max(script_[scriptNext_].time - (Now() - scriptStart_), 0.0));
  const int ms = static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 0.0, 1.0e6));
  return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

bool SdlGlBackend::TakeContentsLost() {
  const bool lost = contentsLost_;
  contentsLost_ = false;
  return lost;
}

double SdlGlBackend::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60.0;
}

double SdlGlBackend::Now() {
  return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

engine::GraphicsDevice& SdlGlBackend::Device() { return *device_; }

bool SdlGlBackend::CanPresentRegion() {
  return regions_ != nullptr && !vsync_ && framebufferSize_ == backBufferSize_;
}

void SdlGlBackend::Present() {
  const engine::PixelRect whole{0, 0, framebufferSize_.x, framebufferSize_.y};
  PresentRegions({&whole, 1});
}

void SdlGlBackend::PresentRegions(std::span<const engine::PixelRect> regions) {
  if (!CanPresentRegion()) {
    Swap();
  } else if (!regions_->Present(regions, framebufferSize_.y)) {
    // The window changed size after this frame's events: the swap shows the frame and takes
    // the new size, and the next frame refills the buffer.
    Swap();
    contentsLost_ = true;
  }
}

void SdlGlBackend::Swap() {
  SDL_GL_SwapWindow(window_);
  // Where the size changed, the next frame draws into a new back buffer with nothing in it:
  // drawn whole, it holds all of the picture again for the copies after it.
  if (backBufferSize_ != framebufferSize_ && regions_ != nullptr && !vsync_) contentsLost_ = true;
  backBufferSize_ = framebufferSize_;
}

void SdlGlBackend::Attach(engine::World& world) {
  world.input().fingerDrivesPointer = true;  // SDL makes no mouse events of fingers (above)
  world.getClipboard = [] {
    char* text = SDL_GetClipboardText();  // "" (never null) when empty or on failure
    std::string s = text ? text : "";
    SDL_free(text);
    return s;
  };
  world.setClipboard = [](const std::string& s) {
    if (SDL_SetClipboardText(s.c_str()) != 0)
      engine::log::Error("SDL: cannot set the clipboard: {}", SDL_GetError());
  };
}

bool SdlGlBackend::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) {
    vsync_ = on;
    return true;
  }
  engine::log::Info("SDL: cannot turn vsync {}: {}", on ? "on" : "off", SDL_GetError());
  return false;
}

void SdlGlBackend::Finish() { glFinish(); }

void SdlGlBackend::Wake() {
  if (wakeEvent_ == static_cast<std::uint32_t>(-1)) return;
  SDL_Event e{};
  e.type = wakeEvent_;
  SDL_PushEvent(&e);
}

}  // namespace backends
