// Vexelbrush: paint Minecraft skins on a 3D character. main picks the back end and the
// platform services, builds the editor scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/core/AppServices.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/diagnostics/UiMapWriter.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl_gl/SdlGlBackend.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/image/Resources.h"
#include "engine/ui/EventSystem.h"
#include "platform/Paths.h"
#include "platform/desktop/FileSettings.h"
#include "platform/desktop/NoAds.h"
#include "platform/desktop/SdlAudio.h"
#include "app/core/EditorScene.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string window = "960x720";
  std::int64_t frames = -1;
  std::string screenshot;
  std::string uiMap;
  std::int64_t benchFrames = 0;
  bool headless = false;
  std::string view;
  std::string assets;
};

bool ParseSize(const std::string& text, glm::ivec2& out) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X'))
    return false;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  out = {w, h};
  return true;
}

std::filesystem::path AssetFolder(const Options& o) {
  if (!o.assets.empty()) return o.assets;
  if (const char* env = std::getenv("VEXELBRUSH_ASSETS"); env && *env) return env;
  return VX_ASSET_DIR;
}

// Resident memory of this process in MiB, from /proc (0 where unavailable).
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(4096, '\n');
  }
  return 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point started = Clock::now();
  engine::log::Init();

  Options o;
  CLI::App cli{"Vexelbrush: paint Minecraft skins on a 3D character"};
  cli.add_option("--window", o.window, "Window size in window pixels, WIDTHxHEIGHT");
  cli.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", o.screenshot, "Write the last drawn frame as PNG before quitting");
  cli.add_option("--ui-map", o.uiMap, "Keep a JSON map of widgets and faces on screen up to date");
  cli.add_option("--bench-frames", o.benchFrames,
                 "Draw N frames as fast as possible while the model turns; print ms/frame")
      ->check(CLI::PositiveNumber);
  cli.add_option("--view", o.view, "Start the camera at YAW,PITCH degrees (default 25,10)");
  cli.add_flag("--headless", o.headless, "Run without a window (no drawing)");
  cli.add_option("--assets", o.assets, "The assets folder (default: the built-in one)");
  CLI11_PARSE(cli, argc, argv);

  float viewYaw = 0, viewPitch = 0;
  if (!o.view.empty()) {
    char rest = 0;
    if (std::sscanf(o.view.c_str(), "%f,%f%c", &viewYaw, &viewPitch, &rest) != 2 ||
        std::abs(viewPitch) > 90.0f) {
      std::fprintf(stderr, "--view: expected YAW,PITCH with the pitch within -90..90, got '%s'\n",
                   o.view.c_str());
      return 2;
    }
  }
  glm::ivec2 windowSize;
  if (!ParseSize(o.window, windowSize)) {
    std::fprintf(stderr, "--window: expected WIDTHxHEIGHT between 64 and 16384, got '%s'\n",
                 o.window.c_str());
    return 2;
  }

  // Services.
  const platform::AppFolders folders = platform::ResolveAppFolders("vexelbrush");
  for (const auto& dir : {folders.data, folders.cache, folders.config})
    if (engine::Status s = platform::EnsureDir(dir); !s) engine::log::Error("{}", s.message());
  app::AppServices services;
  services.assets = AssetFolder(o);
  engine::Resources resources(services.assets);
  platform::FileSettings settings(folders.config);
  platform::SdlAudio audio;
  platform::NoAds ads;  // no advertising SDK on the desktop: every gated action runs at once
  services.resources = &resources;
  services.settings = &settings;
  services.audio = &audio;
  services.ads = &ads;
  services.folders = folders;

  // Back end.
  std::unique_ptr<backends::SdlGlBackend> sdl;
  std::unique_ptr<backends::HeadlessBackend> headless;
  engine::Backend* backend = nullptr;
  if (o.headless) {
    headless = std::make_unique<backends::HeadlessBackend>(windowSize);
    backend = headless.get();
  } else {
    backends::SdlGlOptions bo;
    bo.windowSize = windowSize;
    bo.vsync = o.benchFrames == 0;
    bo.assetDir = services.assets.string();
    if (engine::Status s = backends::SdlGlBackend::Create(bo, sdl); !s) {
      engine::log::Error("Cannot open the window: {}", s.message());
      return 1;
    }
    backend = sdl.get();
  }
  // Without vsync (Xvfb, some drivers) pace the editor at 60 frames a second; benchmarks run
  // free.
  const bool paced = o.benchFrames == 0 && (!sdl || !sdl->vsync());

  // The scene.
  engine::World world;
  engine::ui::EventSystem events(world);
  world.SetUiSystem(&events);
  app::BuildEditorScene(world, services);
  if (!o.view.empty())
    if (engine::GameObject* camera = world.Find("Main Camera"))
      camera->transform().SetLocalRotation(engine::EulerDegrees(viewPitch, viewYaw));
  engine::Runner runner(world, *backend);

  engine::RunOptions run;
  run.maxFrames = o.benchFrames > 0 ? o.benchFrames + 1 : o.frames;
  run.screenshotPath = o.screenshot;
  run.maxFps = paced && !o.headless ? 60.0 : 0.0;
  std::unique_ptr<app::UiMapWriter> uiMap;
  if (!o.uiMap.empty()) uiMap = std::make_unique<app::UiMapWriter>(o.uiMap);

  Clock::time_point benchStart;
  run.beforeDraw = [&](std::int64_t frame) {
    // The benchmark measures the editor, not the welcome panel over it.
    if (o.benchFrames > 0 && frame == 0)
      if (app::Scene* s = world.FindObjectOfType<app::Scene>(); s && s->view->masterCavas)
        s->view->masterCavas->WelcomePanelClickedDelegate();
    if (o.benchFrames > 0 && frame > 0) {
      // Orbit the view a degree a frame, as a drag would.
      if (engine::Camera* cam = world.mainCamera()) {
        engine::Transform& t = cam->transform();
        const glm::quat turn = glm::angleAxis(glm::radians(1.0f), glm::vec3(0, 1, 0));
        t.SetPosition(turn * t.position());
        t.SetRotation(turn * t.rotation());
      }
    }
  };
  run.afterFrame = [&](std::int64_t frame) {
    if (frame == 1) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      engine::log::Info("First frame drawn {:.1f} ms after start; resident memory {:.1f} MiB", ms,
                        ResidentMiB());
    }
    if (uiMap) uiMap->Update(world);
    if (o.benchFrames > 0 && sdl) {
      sdl->Finish();
      if (frame == 1) benchStart = Clock::now();  // the first frame builds buffers: not timed
      if (frame == o.benchFrames + 1) {
        const double ms =
            std::chrono::duration<double, std::milli>(Clock::now() - benchStart).count();
        std::printf("bench-frames: %lld frames at %dx%d, mean %.3f ms/frame\n",
                    static_cast<long long>(o.benchFrames), windowSize.x, windowSize.y,
                    ms / static_cast<double>(o.benchFrames));
      }
    }
  };
  runner.Run(run);
  return 0;
}
