// The character's default skins from a scratch asset folder: a default skin that is missing,
// broken, too large or of the wrong size is reported in exactly one log line, and the editor
// still starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/editor/EditorScene.h"
#include "app/model/Character.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/image/Png.h"
#include "engine/image/Resources.h"
#include "engine/ui/EventSystem.h"
#include "platform/MemorySettings.h"
#include "platform/fake/FakeAudio.h"

namespace {

namespace fs = std::filesystem;
using engine::log::Capture;
using engine::log::Level;

// The editor built on fakes, with its resources from `assets`, run for one frame.
struct Editor {
  // Builds the scene before the runner exists, then runs one step, so whatever is logged while
  // building or in the first frame has been logged when the constructor returns. The services hold
  // pointers into this struct, so it must stay where it is.
  explicit Editor(const fs::path& assets) : resources(assets), events(world) {
    world.SetUiSystem(&events);
    services.resources = &resources;
    services.settings = &settings;
    services.audio = &audio;
    services.assets = assets;
    app::BuildEditorScene(world, services);
    runner = std::make_unique<engine::Runner>(world, backend);
    runner->Step(options);
  }
  app::Character& character() { return *world.FindObjectOfType<app::Scene>()->view->character; }

  // Declaration order matters: events is constructed from world, so world has to come first.
  // Destruction runs backwards, so the runner goes before the world, and the world before the
  // services and resources handed to it.
  engine::Resources resources;
  platform::MemorySettings settings;
  platform::FakeAudio audio;
  app::AppServices services;
  engine::World world;
  engine::ui::EventSystem events;
  backends::HeadlessBackend backend;
  std::unique_ptr<engine::Runner> runner;
  engine::RunOptions options;
};

class DefaultSkinLog : public ::testing::Test {
 protected:
  void SetUp() override { FreshAssets(); }
  void TearDown() override { fs::remove_all(assets_); }

  // A copy of the shipped assets, made again for each case.
  void FreshAssets() {
    // The process id keeps test runs going on at the same time out of each other's folder.
    // Removing the folder first undoes the previous case's damage; a folder that isn't there is no
    // error.
    assets_ = fs::temp_directory_path() / ("vx_default_skin_" + std::to_string(getpid()));
    fs::remove_all(assets_);
    fs::copy(fs::path(VX_TEST_SRC_DIR) / "assets", assets_, fs::copy_options::recursive);
  }

  // Replaces a skin with a valid, opaque PNG of one colour, so that only its size can be at fault.
  // The name is a path below the asset folder without the extension, such as "Skins/steve".
  void WriteSkin(const std::string& name, int w, int h) {
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.SetPixel8(x, y, {200, 10, 10, 255});
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(engine::EncodePng(img, png).ok());
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before an editor reads it.
    std::ofstream(assets_ / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  // Lines at error level that name `name`.
  static std::size_t LinesNaming(const Capture& log, const std::string& name) {
    // Counts lines, not occurrences: a line that has the name twice adds one.
    std::size_t n = 0;
    for (const auto& line : log.lines())
      if (line.level == Level::Error && line.text.find(name) != std::string::npos) ++n;
    return n;
  }

  fs::path assets_;
};

TEST_F(DefaultSkinLog, EachBrokenDefaultSkinIsReportedOnce) {
  enum class Fault { Missing, Corrupt, WrongSize, TooLarge };
  struct Case {
    const char* name;
    Fault fault;
    // Used only by WrongSize and TooLarge; the other faults leave them 0.
    int w = 0, h = 0;
  };
  const Case cases[] = {
      {"Skins/empty", Fault::Missing},           {"Skins/empty", Fault::Corrupt},
      {"Skins/empty", Fault::WrongSize, 32, 32}, {"Skins/empty", Fault::TooLarge, 128, 128},
      {"Skins/steve", Fault::Missing},           {"Skins/steve", Fault::Corrupt},
      {"Skins/steve", Fault::WrongSize, 64, 32}, {"Skins/steve", Fault::TooLarge, 128, 128},
  };
  // Indexed by the value of Fault, so both must keep the same order: WrongSize is 2 and gives
  // "wrong size".
  const char* faultNames[] = {"missing", "corrupt", "wrong size", "too large"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + faultNames[static_cast<int>(c.fault)]);
    FreshAssets();
    const fs::path file = assets_ / (std::string(c.name) + ".png");
    switch (c.fault) {
      case Fault::Missing:
        fs::remove(file);
        break;
      case Fault::Corrupt:
        // Starts with the PNG signature but has no valid chunk after it, so a check of the first
        // bytes alone would not catch it.
        std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
        break;
      case Fault::WrongSize:
      case Fault::TooLarge:
        WriteSkin(c.name, c.w, c.h);
        break;
    }
    // Must exist before the editor, whose constructor already runs the frame being checked.
    Capture log;
    Editor editor(assets_);
    EXPECT_EQ(LinesNaming(log, c.name), 1u);
    // Here the line must also give the size found, for example "Skins/steve is 64x32, not ".
    if (c.fault == Fault::WrongSize) {
      EXPECT_TRUE(log.Contains(Level::Error, std::string(c.name) + " is " + std::to_string(c.w) +
                                                 "x" + std::to_string(c.h) + ", not "));
    }
    // The working skin is always a 64x64 image, whatever the resources held.
    app::Character& ch = editor.character();
    EXPECT_EQ(ch.SkinImage().width(), 64);
    EXPECT_EQ(ch.SkinImage().height(), 64);
  }
}

TEST_F(DefaultSkinLog, TheShippedSkinsAreNotReported) {
  Capture log;
  Editor editor(assets_);
  // The bare folder prefix matches an error about any skin in it, not just the two broken above.
  EXPECT_EQ(LinesNaming(log, "Skins/"), 0u);
}

}  // namespace
