#include "engine/Runner.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/QuitSignals.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/render/MeshBatcher.h"

namespace engine {

namespace {

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    default:
      return "a signal";
  }
}

}  // namespace

Runner::Runner(World& world, Backend& backend)
    : world_(world), backend_(backend), batcher_(std::make_unique<MeshBatcher>()) {
  backend_.Attach(world_);
}
Runner::~Runner() = default;

bool Runner::Step(const RunOptions& options) {
  if (options.maxFps > 0.0) {
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / options.maxFps));
    const auto now = std::chrono::steady_clock::now();
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
    nextFrame_ = std::max(now, nextFrame_) + period;
  }
  Input& input = world_.input();
  input.BeginFrame();
  if (!backend_.PollEvents(input)) {
    world_.RunQuitHandlers();
    return false;
  }
  world_.screen().size = backend_.WindowSize();
  world_.screen().dpiScale = backend_.DpiScale();
  world_.time().Advance(backend_.Now());
  world_.Frame();
  if (options.beforeDraw) options.beforeDraw(frames_);

  GraphicsDevice& device = backend_.Device();
  const glm::ivec2 fb = backend_.FramebufferSize();
  device.BeginFrame(fb, options.clearColor);
  if (Camera* camera = world_.mainCamera())
    batcher_->Draw(world_, device, camera->ViewProjection());
  if (UiSystem* ui = world_.uiSystem()) {
    ui::DrawList list;
    ui->BuildDrawList(world_, list);
    const glm::ivec2 win = backend_.WindowSize();
    device.DrawUi(list, win.x > 0 ? static_cast<float>(fb.x) / win.x : 1.0f);
  }
  ++frames_;
  const int signal = QuitSignals::Received();
  if (signal != 0) log::Info("Quitting on {}", SignalName(signal));
  const bool last = world_.quitRequested() || signal != 0 ||
                    (options.maxFrames >= 0 && frames_ >= options.maxFrames);
  if (last) world_.RunQuitHandlers();
  if (last && !options.screenshotPath.empty()) {
    Image shot;
    Status s = device.ReadPixels(shot);
    std::vector<std::uint8_t> png;
    if (s) s = EncodePng(shot, png);
    if (s) s = WriteFileAtomic(options.screenshotPath, png);
    if (!s) {
      log::Error("Screenshot: {}", log::Escaped(s.message()));
      result_ = s;
    }
  }
  device.EndFrame();
  backend_.Present();
  if (options.afterFrame) options.afterFrame(frames_);
  return !last;
}

Status Runner::Run(const RunOptions& options) {
  result_ = Status::Ok();
  while (Step(options)) {
  }
  return result_;
}

}  // namespace engine
