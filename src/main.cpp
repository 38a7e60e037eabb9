// Vexelbrush: paint Minecraft skins on a 3D character. main picks the back end and the
// platform services, builds the editor scene and runs the frame loop.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "CommandLine.h"
#include "InFlightGallery.h"
#include "RenderCommand.h"
#include "app/core/AppServices.h"
#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/diagnostics/UiMapWriter.h"
#include "app/editor/EditorScene.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/tools/TextureView.h"
#include "app/tools/ToolBox.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl_gl/SdlGlBackend.h"
#include "engine/AtomicFile.h"
#include "engine/Camera.h"
#include "engine/FreedMemory.h"
#include "engine/GameObject.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/QuitSignals.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/image/Resources.h"
#include "engine/render/ModelPicture.h"
#include "engine/ui/EventSystem.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/desktop/CurlWeb.h"
#include "platform/desktop/DesktopGallery.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/DesktopPermissions.h"
#include "platform/desktop/DesktopShare.h"
#include "platform/desktop/FileSettings.h"
#include "platform/desktop/HouseAds.h"
#include "platform/desktop/SdlAudio.h"

namespace {

using Clock = std::chrono::steady_clock;

using Options = app::CommandLineOptions;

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

// The command line's skin file and game folder, each as its button would (dialogs included).
// Relative paths are taken from the current folder: the game-folder search walks from the root.
void RunEntryPoints(engine::World& world, const Options& o) {
  if (o.skinFile.empty() && o.importGame.empty() && o.exportGame.empty()) return;
  app::Scene* scene = world.FindObjectOfType<app::Scene>();
  app::Character* character = scene ? scene->view->character : nullptr;
  if (!character) {
    engine::log::Error("No character in the scene: the command line's files are not used");
    return;
  }
  const auto absolute = [](const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
  };
  if (!o.skinFile.empty()) character->LoadImageFile(o.skinFile);
  if (!o.importGame.empty()) character->LoadMCPECallBack(absolute(o.importGame));
  if (!o.exportGame.empty()) character->SaveMCPECallBack(absolute(o.exportGame));
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point started = Clock::now();
  engine::log::Init();

  const app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
  if (commandLine.exitCode) {
    std::fputs(commandLine.out.c_str(), stdout);
    std::fputs(commandLine.err.c_str(), stderr);
    return *commandLine.exitCode;
  }
  const Options& o = commandLine.options;
  // The services that look variables up get the one lookup of the environment.
  const platform::EnvLookup env = app::ProcessEnvironment();
  // Pictures need nothing of the editor, nor a display.
  if (o.Rendering()) return RunRenderCommand(o, env);
  const std::string& skinService = o.skinService;
  const std::string &promoService = o.promoService, &adService = o.adService;
  const bool glEs = o.glEs.value_or(false);
  // The input script is read whole before anything starts; a bad one stops the app as a bad
  // option does.
  std::vector<engine::ScriptEvent> inputScript;
  if (!o.inputScript.empty()) {
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kLongestScript = 4u << 20;
    engine::Status s = platform::ReadFile(o.inputScript, bytes, kLongestScript);
    if (s)
      s = engine::ParseInputScript(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), inputScript);
    if (s && o.headless) s = engine::Status::Invalid("it needs a window, not --headless");
    if (!s) {
      std::fprintf(stderr, "--input-script %s: %s\n", o.inputScript.c_str(), s.message().c_str());
      return app::kUsageExitCode;
    }
  }
  // Without a display no window can open: said before anything starts (folders, audio, web).
  if (!o.headless && !o.displayNamed) {
    std::fprintf(stderr, "%s\n", backends::kNoDisplayMessage);
    return 1;
  }
  const glm::ivec2 windowSize = o.windowSize;
  const float viewYaw = o.viewYaw, viewPitch = o.viewPitch;

  // SIGTERM and SIGINT end the frame loop cleanly. Installed before any SDL subsystem starts
  // (the audio below), so that SDL leaves those signals to us.
  engine::QuitSignals::Install();

  // Services.
  const platform::AppFolders folders = platform::ResolveAppFolders("vexelbrush", env);
  for (const auto& dir : {folders.data, folders.cache, folders.config}) {
    if (engine::Status s = platform::EnsureDir(dir); !s)
      engine::log::Error("{}", engine::log::Escaped(s.message()));
    // What writes killed before their rename left behind; nothing else is touched.
    engine::RemoveStaleTemporaries(dir);
  }
  app::AppServices services;
  services.assets =
      platform::FindAssetFolder(o.assets, platform::ExecutablePath(), VX_ASSET_DIR, env);
  engine::Resources resources(services.assets);
  platform::FileSettings settings(folders.config);
  platform::SdlAudio audio;
  services.resources = &resources;
  services.settings = &settings;
  services.audio = &audio;
  // Polled once a frame by the scene's WebPoller; its transfers run on a thread of their own,
  // which wakes the window's event wait when an answer is waiting (below).
  platform::CurlWeb web;
  services.web = &web;
  if (!skinService.empty()) services.skinService = skinService;
  services.folders = folders;
  services.ownedByAnotherUser = [](const std::string& path) {
    return platform::OwnedByAnotherUser(path);
  };
  // Polled by FileServicesController.
  platform::DesktopGallery desktopGallery(folders.pictures, env);
  InFlightGallery gallery(desktopGallery);  // and the loop stays at its pace for its answers
  platform::DesktopShare share(env);
  services.gallery = &gallery;
  services.share = &share;
  platform::DesktopLinks links(env);
  services.links = &links;
  platform::DesktopPermissions permissions;
  services.permissions = &permissions;
  services.addresses = app::Addresses::Load(&settings);
  if (!promoService.empty()) services.addresses.promoService = promoService;
  if (!adService.empty()) services.addresses.adService = adService;
  // Our own house adverts from the advert service, over the web client (declared after it, so
  // its loads are dropped before the client goes).
  platform::HouseAds ads(web, services.addresses.adService);
  services.ads = &ads;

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
    bo.es = glEs;
    bo.displayNamed = o.displayNamed;
    bo.videoDriverNamed = o.videoDriverNamed;
    if (engine::Status s = backends::SdlGlBackend::Create(bo, sdl); !s) {
      if (s.message() == backends::kNoDisplayMessage)
        std::fprintf(stderr, "%s\n", backends::kNoDisplayMessage);
      else
        engine::log::Error("Cannot open the window: {}", engine::log::Escaped(s.message()));
      return 1;
    }
    sdl->SetInputScript(std::move(inputScript));
    backend = sdl.get();
  }

  // The scene.
  engine::World world;
  engine::ui::EventSystem events(world);
  world.SetUiSystem(&events);
  app::BuildEditorScene(world, services);
  if (!o.view.empty())
    if (engine::GameObject* camera = world.Find("Main Camera"))
      camera->transform().SetLocalRotation(engine::EulerDegrees(viewPitch, viewYaw));
  engine::Runner runner(world, *backend);
  // The save screen's pictures: the model as the runner's batcher last synced it.
  services.drawModelPicture = [&runner, backend](const engine::PictureView& view,
                                                 engine::Image& out) {
    return engine::DrawModelPicture(runner.batcher(), backend->Device(), view, out);
  };

  engine::RunOptions run;
  run.maxFrames = o.benchFrames > 0 ? o.benchFrames + app::kBenchWarmupFrames : o.frames;
  run.screenshotPath = o.screenshot;
  // The window paces the editor at the display's rate: the swap waits for the display where it
  // has vsync, our own sleep where it has none (Xvfb, some drivers) and for the frames that
  // change nothing, which are neither drawn nor presented; with nothing live the loop sleeps
  // until the next event or due timer. Benchmarks run free and draw every frame; headless
  // runs are unpaced.
  if (sdl && o.benchFrames == 0) {
    run.maxFps = sdl->vsync() ? sdl->RefreshRate() : 60.0;
    run.presentWaits = sdl->vsync();
  }
  run.drawEveryFrame = o.benchFrames > 0;
  run.busy = [&gallery] { return gallery.inFlight() > 0; };
  // What the frames let go of (a closed screen's textures, the driver's storage, the
  // allocations of a load) stays in the heap's free lists, resident, until it is handed back.
  run.settled = [] { engine::ReturnFreedMemory(); };
  // A web request in flight keeps nothing live: its answer ends the event wait, so a hung
  // service costs no frames.
  if (sdl) web.SetWake([window = sdl.get()] { window->Wake(); });
  std::unique_ptr<app::UiMapWriter> uiMap;
  if (!o.uiMap.empty()) uiMap = std::make_unique<app::UiMapWriter>(o.uiMap);

  Clock::time_point benchStart;
  run.beforeDraw = [&](std::int64_t frame) {
    // After the first frame's autoload, so that what the command line names wins over it.
    if (frame == 0) RunEntryPoints(world, o);
    if (frame == 0 && o.textureView)
      if (app::Scene* s = world.FindObjectOfType<app::Scene>(); s && s->controller->textureView)
        s->controller->textureView->Toggle();
    // The benchmark measures the editor, not the welcome panel over it.
    if (o.benchFrames > 0 && frame == 0)
      if (app::Scene* s = world.FindObjectOfType<app::Scene>(); s && s->view->masterCanvas)
        s->view->masterCanvas->WelcomePanelClickedDelegate();
    if (o.benchFrames > 0 && frame > 0) {
      // The outline on a cell of the model, a new one every frame, as under a pointer swept
      // over it: the dearest case of the outline (rewritten each frame).
      if (app::Scene* s = world.FindObjectOfType<app::Scene>(); s && s->controller->tools)
        if (app::Character* c = s->view->character; c && !c->bodyParts.empty())
          if (app::BodyPart* face = c->bodyParts.front(); !face->pixels.empty())
            s->controller->tools->hover().Set(
                face->pixels[static_cast<std::size_t>(frame) % face->pixels.size()]);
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
      // The first frames build buffers, textures and the driver's programs: not timed.
      if (frame == app::kBenchWarmupFrames) benchStart = Clock::now();
      if (frame == o.benchFrames + app::kBenchWarmupFrames) {
        const double ms =
            std::chrono::duration<double, std::milli>(Clock::now() - benchStart).count();
        std::printf("bench-frames: %lld frames at %dx%d, mean %.3f ms/frame\n",
                    static_cast<long long>(o.benchFrames), windowSize.x, windowSize.y,
                    ms / static_cast<double>(o.benchFrames));
      }
    }
  };
  // A screenshot that was asked for and not written is a failed run.
  const bool ran = runner.Run(run).ok();
  web.SetWake(nullptr);  // the window goes before the web client
  return ran ? 0 : 1;
}
