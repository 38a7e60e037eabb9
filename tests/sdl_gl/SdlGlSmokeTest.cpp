// The SDL/OpenGL back end for real: SDL events into Input (no window needed), then one frame
// drawn on a window under Xvfb and read back pixel by pixel. The window tests skip when there
// is no DISPLAY; each run starts an X server of its own (tests/e2e/OwnDisplay.cpp).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ContextUnderTest.h"
#include "WindowPixels.h"
#include "backends/sdl_gl/GlUiRenderer.h"
#include "backends/sdl_gl/SdlEventTranslator.h"
#include "backends/sdl_gl/SdlGlBackend.h"
#include "engine/Log.h"
#include "engine/image/Image.h"
#include "engine/ui/TextMetrics.h"

namespace {

using backends::SdlEventTranslator;
using engine::Input;
using engine::Key;

class SdlEvents : public ::testing::Test {
 protected:
  SDL_Event Event(Uint32 type) {
    SDL_Event e;
    SDL_memset(&e, 0, sizeof e);
    e.type = type;
    return e;
  }
  bool Apply(const SDL_Event& e) { return translator.Apply(e, input, {800.0f, 600.0f}); }
  SdlEventTranslator translator;
  Input input;
};

TEST_F(SdlEvents, KeysArriveWithTheirModifiersAndEscapeAndBackAreKeys) {
  SDL_Event e = Event(SDL_KEYDOWN);
  e.key.keysym.sym = SDLK_z;
  e.key.keysym.mod = KMOD_LCTRL | KMOD_RSHIFT;
  Apply(e);
  e.key.keysym = {};
  e.key.keysym.sym = SDLK_ESCAPE;
  Apply(e);
  e.key.keysym.sym = SDLK_AC_BACK;
  Apply(e);
  ASSERT_EQ(input.keyEvents().size(), 3u);
  EXPECT_EQ(input.keyEvents()[0].key, Key::Z);
  EXPECT_TRUE(input.keyEvents()[0].mods.ctrl);
  EXPECT_TRUE(input.keyEvents()[0].mods.shift);
  EXPECT_FALSE(input.keyEvents()[0].mods.alt);
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKeyDown(Key::Back));
  SDL_Event up = Event(SDL_KEYUP);
  up.key.keysym.sym = SDLK_ESCAPE;
  Apply(up);
  EXPECT_FALSE(input.GetKey(Key::Escape));
}

TEST_F(SdlEvents, OnlyTheLeftButtonPressesAndAFingersMouseEventsDriveThePointer) {
  SDL_Event right = Event(SDL_MOUSEBUTTONDOWN);
  right.button.button = SDL_BUTTON_RIGHT;
  right.button.x = 5;
  right.button.y = 6;
  Apply(right);
  EXPECT_FALSE(input.GetMouseButton());
  // What SDL synthesises from the first finger: kept, so a finger works as the pointer.
  SDL_Event left = Event(SDL_MOUSEBUTTONDOWN);
  left.button.button = SDL_BUTTON_LEFT;
  left.button.which = SDL_TOUCH_MOUSEID;
  left.button.x = 40;
  left.button.y = 30;
  Apply(left);
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(40, 30));
}

TEST_F(SdlEvents, FingersScaleToWindowPixelsAndMouseMadeTouchesAreDropped) {
  SDL_Event down = Event(SDL_FINGERDOWN);
  down.tfinger.touchId = 1;
  down.tfinger.fingerId = 7;
  down.tfinger.x = 0.25f;
  down.tfinger.y = 0.5f;
  Apply(down);
  SDL_Event fromMouse = down;
  fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
  fromMouse.tfinger.fingerId = 8;
  Apply(fromMouse);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(200, 300));
  input.BeginFrame();
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  up.tfinger.x = 0.5f;
  Apply(up);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(200, 0));
}

TEST_F(SdlEvents, QuitAndWindowCloseEndTheLoopAndFlippedWheelsAreUnflipped) {
  EXPECT_FALSE(Apply(Event(SDL_QUIT)));
  SDL_Event close = Event(SDL_WINDOWEVENT);
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_FALSE(Apply(close));
  SDL_Event resize = Event(SDL_WINDOWEVENT);
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  EXPECT_TRUE(Apply(resize));
  SDL_Event wheel = Event(SDL_MOUSEWHEEL);
  wheel.wheel.preciseY = -1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_TRUE(Apply(wheel));
  EXPECT_FLOAT_EQ(input.wheel(), 1.5f);
}

// --- On a window -------------------------------------------------------------------------

backends::SdlGlOptions SmallWindow() { return TestWindow({160, 120}); }

class SdlGlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (Xvfb is not installed)";
  }
  // Opens a window into `out` that shows frames by regions; skips the test where this display
  // cannot. Call it under ASSERT_NO_FATAL_FAILURE and return when IsSkipped().
  static void OpenRegionWindow(const backends::SdlGlOptions& o,
                               std::unique_ptr<backends::SdlGlBackend>& out) {
    engine::Status created = backends::SdlGlBackend::Create(o, out);
    ASSERT_TRUE(created) << created.message();
    if (!out->CanPresentRegion()) GTEST_SKIP() << "no GLX_MESA_copy_sub_buffer here";
  }
};

// Window pixel (x, y from the top) of a frame read back bottom-up.
engine::Rgba8 At(const engine::Image& img, int x, int y) {
  return img.GetPixel8(x, img.height() - 1 - y);
}

void ExpectColor(const engine::Image& img, int x, int y, engine::Rgba8 want) {
  const engine::Rgba8 got = At(img, x, y);
  EXPECT_NEAR(got.r, want.r, 2) << "at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, 2) << "at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, 2) << "at " << x << "," << y;
}

engine::BatchVertex V(float x, float y, float z, engine::Rgba8 c) { return {x, y, z, c}; }
std::vector<engine::BatchVertex> Square(float x0, float y0, float x1, float y1, float z,
                                        engine::Rgba8 c) {
  return {V(x0, y0, z, c), V(x1, y0, z, c), V(x1, y1, z, c), V(x0, y1, z, c)};
}

TEST_F(SdlGlWindow, DrawsQuadsAndInterfaceWhereExpected) {
  std::unique_ptr<backends::SdlGlBackend> backend;
  engine::Status created = backends::SdlGlBackend::Create(SmallWindow(), backend);
  ASSERT_TRUE(created) << created.message();
  EXPECT_EQ(backend->es(), EsUnderTest()) << "not the context asked for";
  ASSERT_EQ(backend->FramebufferSize(), glm::ivec2(160, 120));
  engine::log::Capture log;
  engine::Input input;
  backend->PollEvents(input);

  const engine::Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  engine::GraphicsDevice& device = backend->Device();
  device.BeginFrame({160, 120}, {0.2f, 0.2f, 0.2f, 1});
  device.ResizeQuadBuffer(3);
  // Clip space straight through: red in the top-left corner; green in front of blue in the
  // middle, though blue comes later in the buffer (second upload, at an offset).
  std::vector<engine::BatchVertex> first = Square(-1, 0.5f, -0.5f, 1, 0, red);
  const auto greenQuad = Square(-0.25f, -0.25f, 0.25f, 0.25f, -0.5f, green);
  first.insert(first.end(), greenQuad.begin(), greenQuad.end());
  device.UploadVertices(0, first);
  device.UploadVertices(8, Square(-0.25f, -0.25f, 0.25f, 0.25f, 0.5f, blue));
  device.DrawQuads(glm::mat4(1.0f), 3);

  // A 2x2 sprite, top row red and bottom row blue (image rows are bottom-up), half filled.
  engine::Image sprite(2, 2);
  sprite.SetPixel8(0, 1, red);
  sprite.SetPixel8(1, 1, red);
  sprite.SetPixel8(0, 0, blue);
  sprite.SetPixel8(1, 0, blue);
  namespace ui = engine::ui;
  ui::DrawText text;
  text.rect = {0, 75, 160, 45};
  text.text = "HH";
  text.fontSize = 24;
  const ui::DrawList list = {
      ui::DrawRect{.rect = {100, 10, 40, 40}, .sprite = &sprite, .fillAmount = 0.5f},
      ui::PushClip{{60, 60, 20, 10}},
      ui::DrawRect{.rect = {60, 60, 100, 10}, .color = {1, 0, 1, 1}},
      ui::PopClip{},
      ui::DrawRect{.rect = {0, 75, 160, 45}, .color = {1, 1, 1, 1}},
      text,
  };
  device.DrawUi(list, 1.0f);

  engine::Image frame;
  ASSERT_TRUE(device.ReadPixels(frame));
  device.EndFrame();
  backend->Present();
  ASSERT_EQ(frame.width(), 160);
  ASSERT_EQ(frame.height(), 120);

  ExpectColor(frame, 20, 15, red);    // model quad upright, top-left
  ExpectColor(frame, 80, 60, green);  // depth test, not buffer order
  ExpectColor(frame, 110, 15, red);   // sprite upright
  ExpectColor(frame, 110, 45, blue);
  ExpectColor(frame, 130, 30, {51, 51, 51, 255});  // right of the fill cut: the clear colour
  ExpectColor(frame, 70, 65, {255, 0, 255, 255});  // inside the clip
  ExpectColor(frame, 100, 65, {51, 51, 51, 255});  // outside it
  EXPECT_EQ(At(frame, 5, 5).a, 255);

  // The text's ink is centred in its rect.
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  for (int y = 75; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      if (At(frame, x, y).r < 100) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0) << "no text drawn";
  EXPECT_NEAR((minX + maxX) / 2.0, 80.0, 3.0);
  EXPECT_NEAR((minY + maxY) / 2.0, 97.5, 4.0);
  EXPECT_GT(maxY - minY, 12);  // a 24 px capital is well over half of that
  EXPECT_FALSE(log.Contains(engine::log::Level::Error, "")) << "errors were logged";
}

// A sprite whose pixels can be made again (an icon) keeps only its texture once drawn; when the
// texture cache has let that go, the next frame that shows it uploads the made pixels.
TEST_F(SdlGlWindow, ASpriteThatDroppedItsPixelsIsDrawnAgainAfterItsTextureWasEvicted) {
  std::unique_ptr<backends::SdlGlBackend> backend;
  engine::Status created = backends::SdlGlBackend::Create(SmallWindow(), backend);
  ASSERT_TRUE(created) << created.message();
  engine::GraphicsDevice& device = backend->Device();
  namespace ui = engine::ui;
  const engine::Rgba8 red{255, 0, 0, 255};
  const std::vector<std::uint8_t> redPixels = {255, 0, 0, 255, 255, 0, 0, 255,
                                               255, 0, 0, 255, 255, 0, 0, 255};
  engine::Image icon;
  ASSERT_TRUE(icon.Assign(2, 2, std::vector<std::uint8_t>(redPixels)));
  int made = 0;
  icon.SetPixelMaker(std::make_shared<const engine::Image::PixelMaker>([&] {
    ++made;
    return redPixels;
  }));
  const auto frameWith = [&](const ui::DrawList& list) {
    device.BeginFrame({160, 120}, {0.2f, 0.2f, 0.2f, 1});
    device.DrawUi(list, 1.0f);
    engine::Image frame;
    EXPECT_TRUE(device.ReadPixels(frame));
    device.EndFrame();
    backend->Present();
    return frame;
  };
  ExpectColor(frameWith({ui::DrawRect{.rect = {40, 40, 40, 40}, .sprite = &icon}}), 60, 60, red);
  EXPECT_TRUE(icon.pixelsDropped()) << "the texture holds them";

  // More other sprites than the cache keeps: the icon's texture goes.
  std::vector<engine::Image> others(backends::GlUiRenderer::kMaxSpriteTextures + 1,
                                    engine::Image(1, 1));
  ui::DrawList many;
  for (const engine::Image& other : others)
    many.push_back(ui::DrawRect{.rect = {0, 0, 1, 1}, .sprite = &other});
  frameWith(many);

  EXPECT_EQ(made, 0);
  ExpectColor(frameWith({ui::DrawRect{.rect = {40, 40, 40, 40}, .sprite = &icon}}), 60, 60, red);
  EXPECT_EQ(made, 1) << "uploaded again from made pixels";
  EXPECT_TRUE(icon.pixelsDropped());
}

// A frame that redraws a region clears and draws only there, model and interface alike, and
// the back buffer keeps the rest of the last frame for it, shown whole or by the region.
TEST_F(SdlGlWindow, ARegionFrameRedrawsOnlyItsRectangle) {
  std::unique_ptr<backends::SdlGlBackend> backend;
  ASSERT_NO_FATAL_FAILURE(OpenRegionWindow(SmallWindow(), backend));
  if (IsSkipped()) return;
  engine::log::Capture log;
  engine::Input input;
  backend->PollEvents(input);
  namespace ui = engine::ui;
  const engine::Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255};
  const engine::Rgba8 grey{51, 51, 51, 255}, blue{0, 0, 255, 255};
  engine::GraphicsDevice& device = backend->Device();
  device.ResizeQuadBuffer(1);
  device.UploadVertices(0, Square(-1, -1, 1, 1, 0, green));

  device.BeginFrame({160, 120}, {0.2f, 0.2f, 0.2f, 1});
  device.DrawUi({ui::DrawRect{.rect = {0, 0, 160, 120}, .color = {1, 0, 0, 1}}}, 1.0f);
  device.EndFrame();
  backend->Present();

  // The region is 40..80 x 30..60; the model covers everything and a clip reaches past the
  // region's right edge.
  const engine::PixelRect region{40, 30, 40, 30};
  device.BeginFrame({160, 120}, {0.0f, 0.0f, 1.0f, 1}, region);
  device.DrawQuads(glm::mat4(1.0f), 1);
  device.DrawUi({ui::PushClip{{60, 0, 100, 120}},
                 ui::DrawRect{.rect = {0, 0, 160, 120}, .color = {0, 0, 1, 1}}, ui::PopClip{}},
                1.0f);
  engine::Image frame;
  ASSERT_TRUE(device.ReadPixels(frame));
  device.EndFrame();
  backend->PresentRegions({&region, 1});
  ExpectColor(frame, 10, 10, red);    // outside: the last frame
  ExpectColor(frame, 120, 45, red);   // outside, though inside the clip
  ExpectColor(frame, 50, 45, green);  // the model, inside
  ExpectColor(frame, 70, 45, blue);   // the interface, inside region and clip
  ExpectColor(frame, 40, 90, red);    // below the region

  // Once more, in two regions: the region frame's back buffer is whole for the next one, and
  // what follows a second region is clipped to it alone.
  const engine::PixelRect corners[2] = {{0, 0, 20, 20}, {120, 90, 20, 20}};
  device.BeginFrame({160, 120}, {0.2f, 0.2f, 0.2f, 1}, corners[0]);
  device.BeginRegion(corners[1]);
  device.DrawUi({ui::DrawRect{.rect = {0, 0, 160, 120}, .color = {0, 0, 1, 1}}}, 1.0f);
  device.EndFrame();
  ASSERT_TRUE(device.ReadPixels(frame));
  backend->PresentRegions(corners);
  ExpectColor(frame, 10, 10, grey);
  ExpectColor(frame, 130, 100, blue);
  ExpectColor(frame, 110, 100, red);  // between the two
  ExpectColor(frame, 50, 45, green);
  ExpectColor(frame, 120, 45, red);
  EXPECT_FALSE(log.Contains(engine::log::Level::Error, "")) << "errors were logged";
}

// What the window itself shows (not the back buffer): each region of a frame presented by
// regions, and the last frame's pixels between them. In the small window the two corners go as
// one copy of the box around them, in the large one as two copies; the picture is the same.
TEST_F(SdlGlWindow, TheWindowShowsEachRegionAndKeepsTheLastFrameBetweenThem) {
  for (const glm::ivec2 size : {glm::ivec2{160, 120}, glm::ivec2{1024, 768}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    backends::SdlGlOptions o = TestWindow(size);
    o.hidden = false;  // a hidden window shows nothing to read
    std::unique_ptr<backends::SdlGlBackend> backend;
    ASSERT_NO_FATAL_FAILURE(OpenRegionWindow(o, backend));
    if (IsSkipped()) return;
    engine::Input input;
    backend->PollEvents(input);
    namespace ui = engine::ui;
    engine::GraphicsDevice& device = backend->Device();
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    device.BeginFrame(size, {0.2f, 0.2f, 0.2f, 1});
    device.DrawUi({ui::DrawRect{.rect = {0, 0, w, h}, .color = {1, 0, 0, 1}}}, 1.0f);
    device.EndFrame();
    backend->Present();
    const engine::PixelRect corners[2] = {{0, 0, 20, 20}, {size.x - 20, size.y - 20, 20, 20}};
    device.BeginFrame(size, {0.2f, 0.2f, 0.2f, 1}, corners[0]);
    device.BeginRegion(corners[1]);
    device.DrawUi({ui::DrawRect{.rect = {0, 0, w, h}, .color = {0, 0, 1, 1}}}, 1.0f);
    device.EndFrame();
    backend->PresentRegions(corners);
    backend->Finish();
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(ReadCurrentWindow(size, shown));
    const auto expect = [&](int x, int y, std::uint32_t want) {
      EXPECT_EQ(shown[static_cast<std::size_t>(y * size.x + x)], want) << "at " << x << "," << y;
    };
    expect(10, 10, 0x333333);                    // the first corner: cleared only
    expect(size.x - 10, size.y - 10, 0x0000ff);  // the second, at the bottom
    expect(size.x / 2, size.y / 2, 0xff0000);    // between them: the last frame
    expect(size.x - 10, 10, 0xff0000);
    expect(10, size.y - 10, 0xff0000);
  }
}

// A copy the X server refuses (here wider than the back buffer, as after a resize the rasteriser
// has not seen) is caught, not an exit: the frame is swapped whole and the next one drawn whole;
// the copies after it are shown again.
TEST_F(SdlGlWindow, ARefusedCopyFallsBackToASwap) {
  std::unique_ptr<backends::SdlGlBackend> backend;
  ASSERT_NO_FATAL_FAILURE(OpenRegionWindow(SmallWindow(), backend));
  if (IsSkipped()) return;
  engine::Input input;
  backend->PollEvents(input);
  engine::GraphicsDevice& device = backend->Device();
  auto frame = [&](const engine::PixelRect& region) {
    device.BeginFrame({160, 120}, {0.2f, 0.2f, 0.2f, 1});
    device.EndFrame();
    backend->PresentRegions({&region, 1});
    backend->Finish();
  };
  frame({0, 0, 160, 120});
  backend->TakeContentsLost();  // whatever opening the window left

  frame({0, 0, 320, 60});
  EXPECT_TRUE(backend->TakeContentsLost()) << "the refusal was not seen";
  frame({10, 10, 40, 30});
  frame({0, 0, 160, 120});
  EXPECT_FALSE(backend->TakeContentsLost()) << "copies in the buffer were taken for refused";
}

TEST_F(SdlGlWindow, FontMetricsAreInstalledForTheBackendsLifetime) {
  const engine::ui::TextMetrics* before = &engine::ui::CurrentTextMetrics();
  {
    std::unique_ptr<backends::SdlGlBackend> backend;
    ASSERT_TRUE(backends::SdlGlBackend::Create(SmallWindow(), backend));
    const auto& metrics = engine::ui::CurrentTextMetrics();
    EXPECT_NE(&metrics, before);
    // A real font: "iii" is much narrower than "WWW", which the estimate cannot know.
    EXPECT_LT(metrics.Measure("iii", 20, false).x * 2, metrics.Measure("WWW", 20, false).x);
    EXPECT_GT(metrics.Measure("Ab", 20, true).x, metrics.Measure("Ab", 20, false).x);
  }
  EXPECT_EQ(&engine::ui::CurrentTextMetrics(), before);
}

// Another thread's Wake (a web answer waiting) ends the event wait at once, and is no quit.
TEST_F(SdlGlWindow, AWakeFromAnotherThreadEndsTheEventWait) {
  std::unique_ptr<backends::SdlGlBackend> backend;
  ASSERT_TRUE(backends::SdlGlBackend::Create(SmallWindow(), backend));
  engine::Input input;
  input.BeginFrame();
  backend->PollEvents(input);  // what opening the window queued
  std::thread waker([&backend] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    backend->Wake();
  });
  const double start = backend->Now();
  const bool woken = backend->WaitEvents(20.0);
  const double waited = backend->Now() - start;
  waker.join();
  EXPECT_TRUE(woken);
  EXPECT_LT(waited, 10.0);
  input.BeginFrame();
  EXPECT_TRUE(backend->PollEvents(input));
}

TEST_F(SdlGlWindow, MissingFontsFailCreationNamingTheFile) {
  backends::SdlGlOptions o = SmallWindow();
  o.assetDir = "/nonexistent/assets";
  o.systemFontDir = "/nonexistent/system-fonts";
  std::unique_ptr<backends::SdlGlBackend> backend;
  const engine::Status s = backends::SdlGlBackend::Create(o, backend);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("/nonexistent/assets/fonts/DejaVuSans.ttf"), std::string::npos)
      << s.message();
  EXPECT_EQ(backend, nullptr);
}

// An installed package carries no fonts of its own: the system's copy of the family serves.
TEST_F(SdlGlWindow, AnAssetsFolderWithoutFontsUsesTheSystemsCopy) {
  backends::SdlGlOptions o = SmallWindow();
  o.assetDir = "/nonexistent/assets";
  o.systemFontDir = std::string(VX_TEST_SRC_DIR) + "/assets/fonts";
  std::unique_ptr<backends::SdlGlBackend> backend;
  EXPECT_TRUE(backends::SdlGlBackend::Create(o, backend));
  EXPECT_NE(backend, nullptr);
}

}  // namespace
