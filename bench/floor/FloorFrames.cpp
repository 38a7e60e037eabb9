// The floor of drawing: a window of the editor's size that only clears and presents, timed as
// `vexelbrush --bench-frames N` times the editor (no vsync, glFinish after each frame, the first
// 30 frames not timed), so the two can be set side by side:
//   vx_floor_frames [--window WIDTHxHEIGHT] [--frames N] [--draw]
// prints "floor-frames: N frames at WxH, mean X ms/frame". bench/frame_figures.sh runs both.
// With --draw every frame also draws one sheet, one coloured rectangle, a sprite magnified and one
// at its size, and one line of text in a clip: the least that runs both of the app's shader programs. A software driver compiles a
// program's machine code at its first draw, not at its link, so that is the floor the app's
// resident memory is set against (bench/start_memory.sh).
// With --web it also starts the app's web service and asks it for one address that no server
// answers (http://127.0.0.1:9/, or --web-address URL), as the editor's advert loads do from its
// first frames: libcurl and the TLS, name and login libraries it brings, loaded and set up. That
// floor tells the memory the network stack holds from what the app's own code does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "backends/sdl_gl/SdlGlBackend.h"
#include "engine/Input.h"
#include "engine/image/Image.h"
#include "engine/render/GraphicsDevice.h"
#include "platform/desktop/CurlWeb.h"

namespace {

bool ParseSize(const char* text, glm::ivec2& out) {
  int w = 0, h = 0;
  if (std::sscanf(text, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384)
    return false;
  out = {w, h};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  glm::ivec2 size{960, 720};
  long frames = 300;
  bool draw = false;
  bool web = false;
  std::string webAddress = "http://127.0.0.1:9/";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--window" && i + 1 < argc && ParseSize(argv[i + 1], size)) {
      ++i;
    } else if (arg == "--frames" && i + 1 < argc && std::atol(argv[i + 1]) > 0) {
      frames = std::atol(argv[++i]);
    } else if (arg == "--draw") {
      draw = true;
    } else if (arg == "--web") {
      web = true;
    } else if (arg == "--web-address" && i + 1 < argc) {
      webAddress = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: vx_floor_frames [--window WIDTHxHEIGHT] [--frames N] [--draw] [--web]"
                   " [--web-address URL]\n");
      return 2;
    }
  }
  backends::SdlGlOptions options;
  options.windowSize = size;
  options.vsync = false;
  options.assetDir = VX_ASSET_DIR;
  std::unique_ptr<backends::SdlGlBackend> backend;
  if (engine::Status s = backends::SdlGlBackend::Create(options, backend); !s) {
    std::fprintf(stderr, "cannot open the window: %s\n", s.message().c_str());
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  Clock::time_point start;
  engine::Input input;
  const engine::Color clear{0.16f, 0.17f, 0.20f, 1.0f};
  // One 8x8 sheet facing the camera, its texels a gradient; one sprite of the same size.
  const engine::SheetVertex corners[4] = {{-0.5f, -0.5f, 0, 0, 0, 0, 0, 8, 8},
                                          {0.5f, -0.5f, 0, 8, 0, 0, 0, 8, 8},
                                          {0.5f, 0.5f, 0, 8, 8, 0, 0, 8, 8},
                                          {-0.5f, 0.5f, 0, 0, 8, 0, 0, 8, 8}};
  engine::Rgba8 texels[64];
  engine::Image sprite(8, 8);
  for (int k = 0; k < 64; ++k) {
    texels[k] = {static_cast<std::uint8_t>(k * 4), 128, static_cast<std::uint8_t>(255 - k * 4), 255};
    sprite.SetPixel(k % 8, k / 8, {k / 64.0f, 0.5f, 1.0f, 1.0f});
  }
  engine::ui::DrawList list;
  list.push_back(engine::ui::DrawRect{{8, 8, 64, 32}, {0.9f, 0.9f, 0.9f, 1}});
  engine::ui::DrawRect spriteRect{{80, 8, 32, 32}};
  spriteRect.sprite = &sprite;
  list.push_back(spriteRect);  // magnified: sampled nearest
  spriteRect.rect = {80, 48, 8, 8};
  list.push_back(spriteRect);  // at its size: sampled smooth
  list.push_back(engine::ui::PushClip{{0, 0, 200, 100}});
  engine::ui::DrawText text;
  text.rect = {120, 8, 200, 32};
  text.text = "Vexelbrush";
  list.push_back(text);
  list.push_back(engine::ui::PopClip{});
  const engine::QuadRun sheet{0, 1};
  std::unique_ptr<platform::CurlWeb> webService;
  if (web) {
    webService = std::make_unique<platform::CurlWeb>();
    webService->Get(webAddress, platform::WebRequest::Text(), [](platform::WebResponse) {});
  }
  // As the editor's: the first frames are not timed (CommandLine.h's kBenchWarmupFrames).
  constexpr long kWarmup = 30;
  for (long frame = 1; frame <= frames + kWarmup; ++frame) {
    input.BeginFrame();
    if (webService) webService->Poll();
    if (!backend->PollEvents(input)) return 1;
    engine::GraphicsDevice& device = backend->Device();
    device.BeginFrame(backend->FramebufferSize(), clear);
    if (draw) {
      if (frame == 1) {
        device.ResizeSheets(1, {8, 8});
        device.UploadSheetVertices(corners);
        device.UploadSheetTexels(0, texels);
      }
      device.DrawSheets(glm::mat4(1.0f), {&sheet, 1});
      device.DrawUi(list, 1.0f);
    }
    device.EndFrame();
    backend->Present();
    backend->Finish();
    if (frame == kWarmup) start = Clock::now();
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("floor-frames: %ld frames at %dx%d, mean %.3f ms/frame\n", frames, size.x, size.y,
              ms / static_cast<double>(frames));
  return 0;
}
