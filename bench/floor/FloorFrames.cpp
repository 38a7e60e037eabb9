// The floor of drawing: a window of the editor's size that only clears and presents, timed as
// `vexelbrush --bench-frames N` times the editor (no vsync, glFinish after each frame, the first
// frame not timed), so the two can be set side by side:
//   vx_floor_frames [--window WIDTHxHEIGHT] [--frames N]
// prints "floor-frames: N frames at WxH, mean X ms/frame". bench/frame_figures.sh runs both.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "backends/sdl_gl/SdlGlBackend.h"
#include "engine/Input.h"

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
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--window" && i + 1 < argc && ParseSize(argv[i + 1], size)) {
      ++i;
    } else if (arg == "--frames" && i + 1 < argc && std::atol(argv[i + 1]) > 0) {
      frames = std::atol(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: vx_floor_frames [--window WIDTHxHEIGHT] [--frames N]\n");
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
  for (long frame = 1; frame <= frames + 1; ++frame) {
    input.BeginFrame();
    if (!backend->PollEvents(input)) return 1;
    engine::GraphicsDevice& device = backend->Device();
    device.BeginFrame(backend->FramebufferSize(), clear);
    device.EndFrame();
    backend->Present();
    backend->Finish();
    if (frame == 1) start = Clock::now();  // as the editor's: the first frame is not timed
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("floor-frames: %ld frames at %dx%d, mean %.3f ms/frame\n", frames, size.x, size.y,
              ms / static_cast<double>(frames));
  return 0;
}
