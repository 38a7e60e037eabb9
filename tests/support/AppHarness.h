#pragma once
// A headless editor for tests: the real scene built on fakes (in-memory settings, silent
// audio, scripted web answers, a recording gallery and share) and the real assets, run frame
// by frame with scripted input.
#include <memory>

#include "app/core/AppServices.h"
#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/editor/EditorScene.h"
#include "app/model/Character.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/image/Resources.h"
#include "engine/ui/EventSystem.h"
#include "platform/MemorySettings.h"
#include "platform/fake/FakeAudio.h"
#include "platform/fake/FakeGallery.h"
#include "platform/fake/FakeLinks.h"
#include "platform/fake/FakePermissions.h"
#include "platform/fake/FakeShare.h"
#include "platform/fake/FakeWeb.h"

namespace testing_app {

struct AppHarness {
  // `folders`: where the files go; by default none, which keeps the autosave off.
  explicit AppHarness(const platform::AppFolders& folders = {})
      : resources(std::string(VX_TEST_SRC_DIR) + "/assets"), events(world) {
    world.SetUiSystem(&events);
    services.resources = &resources;
    services.settings = &settings;
    services.audio = &audio;
    services.web = &web;
    services.gallery = &gallery;
    services.share = &share;
    services.links = &links;
    services.permissions = &permissions;
    services.folders = folders;
    services.assets = std::string(VX_TEST_SRC_DIR) + "/assets";
    app::BuildEditorScene(world, services);
    runner = std::make_unique<engine::Runner>(world, backend);
  }
  // Runs n frames.
  void Frames(int n = 1) {
    for (int k = 0; k < n; ++k) runner->Step(options);
  }
  app::Scene& sceneRoot() { return *world.FindObjectOfType<app::Scene>(); }
  app::Character& character() { return *sceneRoot().view->character; }

  engine::Resources resources;
  platform::MemorySettings settings;
  platform::FakeAudio audio;
  // Downloads answer from its script (unscripted addresses: 404); polled by the scene.
  platform::FakeWeb web;
  // Picks wait for the test's answer; saves and shares are recorded.
  platform::FakeGallery gallery;
  platform::FakeShare share;
  // Opened addresses are recorded.
  platform::FakeLinks links;
  // The desktop unless a test makes it Android (before the first frame: the level is read at
  // creation).
  platform::FakePermissions permissions;
  app::AppServices services;
  engine::World world;
  engine::ui::EventSystem events;
  backends::HeadlessBackend backend;
  std::unique_ptr<engine::Runner> runner;
  engine::RunOptions options;
};

}  // namespace testing_app
