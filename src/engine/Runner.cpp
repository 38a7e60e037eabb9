#include "engine/Runner.h"

#include <filesystem>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <system_error>
#include <vector>

#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/render/MeshBatcher.h"

namespace engine {

namespace {

// Writes next to `path` and renames over it, so a failed write never leaves half a file.
Status WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string part = path + ".part";
  {
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      return Status::Error("cannot write " + path);
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    return Status::Error("cannot write " + path);
  }
  return Status::Ok();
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
  if (!backend_.PollEvents(input)) return false;
  world_.screen().size = backend_.WindowSize();
  world_.screen().dpiScale = backend_.DpiScale();
  world_.time().Advance(backend_.Now());
  world_.Frame();
  if (options.beforeDraw) options.beforeDraw(frames_);

  GraphicsDevice& device = backend_.Device();
  const glm::ivec2 fb = backend_.FramebufferSize();
  device.BeginFrame(fb, options.clearColor);
  if (Camera* camera = world_.mainCamera()) batcher_->Draw(world_, device, camera->ViewProjection());
  if (UiSystem* ui = world_.uiSystem()) {
    ui::DrawList list;
    ui->BuildDrawList(world_, list);
    const glm::ivec2 win = backend_.WindowSize();
    device.DrawUi(list, win.x > 0 ? static_cast<float>(fb.x) / win.x : 1.0f);
  }
  ++frames_;
  const bool last = world_.quitRequested() || (options.maxFrames >= 0 && frames_ >= options.maxFrames);
  if (last && !options.screenshotPath.empty()) {
    Image shot;
    Status s = device.ReadPixels(shot);
    std::vector<std::uint8_t> png;
    if (s) s = EncodePng(shot, png);
    if (s) s = WriteWhole(options.screenshotPath, png);
    if (!s) log::Error("Screenshot: {}", s.message());
  }
  device.EndFrame();
  backend_.Present();
  if (options.afterFrame) options.afterFrame(frames_);
  return !last;
}

Status Runner::Run(const RunOptions& options) {
  while (Step(options)) {
  }
  return Status::Ok();
}

}  // namespace engine
