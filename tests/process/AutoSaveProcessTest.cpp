// The built app run headless as a child process, for what only a whole process shows: SIGKILL
// at random moments while it autosaves never leaves a broken autosave file, and the next start
// restores the last complete one; and the command line's skin file and game folder.
//
// Headless, the app runs unpaced on a fixed 1/60 s step, so its 3-second autosave comes every
// 180 frames, a few milliseconds apart: the kills land before, during and after writes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "support/ChildApp.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using process::App;

class AutoSaveProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-autosave-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
    fs::create_directories(data());
  }
  void TearDown() override { fs::remove_all(home); }
  fs::path data() const { return home / "data" / "vexelbrush"; }
  fs::path autosave() const { return data() / "autosave.png"; }

  static void WritePng(const fs::path& file, const engine::Image& img) {
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(engine::EncodePng(img, png));
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  static engine::Image Pattern(int w, int h, int salt) {
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        img.SetPixel8(x, y,
                      {static_cast<std::uint8_t>(x * 4 + salt), static_cast<std::uint8_t>(y * 4),
                       static_cast<std::uint8_t>(salt), 255});
    return img;
  }
  static std::vector<std::uint8_t> Pixels(const fs::path& file) {
    engine::Image img;
    if (!engine::LoadPngFile(file.string(), img)) return {};
    return {img.data(), img.data() + img.sizeInBytes()};
  }
  // The head's front (file columns 8-15, rows 8-15): pixels that a face shows, so an
  // autosave keeps them as they were loaded.
  static std::vector<engine::Rgba8> HeadFront(const engine::Image& img) {
    std::vector<engine::Rgba8> px;
    for (int y = 48; y < 56; ++y)
      for (int x = 8; x < 16; ++x) px.push_back(img.GetPixel8(x, y));
    return px;
  }
  static std::vector<engine::Rgba8> HeadFront(const fs::path& file) {
    engine::Image img;
    (void)engine::LoadPngFile(file.string(), img);
    return HeadFront(img);
  }
  // A clean headless run of `frames` frames with `args`; its standard error.
  std::string RunClean(std::vector<std::string> args, int frames = 1) {
    args.insert(args.begin(), {"--headless", "--frames", std::to_string(frames)});
    App app(home, args);
    EXPECT_TRUE(app.started());
    EXPECT_EQ(app.Wait(60s), 0) << app.errors();
    return app.errors();
  }

  fs::path home;
};

TEST_F(AutoSaveProcess, KillsDuringAutosavesNeverLeaveABrokenFile) {
  // A painted skin; a clean run restores it and writes it back as the cells show it, which is
  // what every later autosave must hold.
  WritePng(autosave(), Pattern(64, 64, 17));
  RunClean({}, 200);
  const std::vector<std::uint8_t> saved = Pixels(autosave());
  ASSERT_EQ(saved.size(), 64u * 64u * 4u);

  std::mt19937 random(12345);
  std::uniform_int_distribution<int> wait(30, 400);
  constexpr int kKills = 30;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    {
      App app(home, {"--headless"});
      ASSERT_TRUE(app.started());
      std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
      app.Signal(SIGKILL);
      EXPECT_EQ(app.Wait(10s), -1);
    }
    // Whole and the last complete save: each start restored it and saved it again unchanged.
    ASSERT_EQ(Pixels(autosave()), saved);
  }
  std::size_t leftovers = 0, aside = 0;
  for (const auto& e : fs::directory_iterator(data())) {
    const std::string name = e.path().filename().string();
    leftovers += name.find(".tmp-") != std::string::npos;
    aside += name.find(".bad-") != std::string::npos;
  }
  EXPECT_EQ(aside, 0u) << "no start found a file it could not read";
  // How many kills cut a write short (their temporaries stay until a later start is a minute
  // past them): shows that the kills did land during writes.
  RecordProperty("killsDuringWrites", static_cast<int>(leftovers));
  std::printf("%zu of %d kills came during a write\n", leftovers, kKills);

  // A last start shows the same skin: its quit writes back what its cells show.
  RunClean({});
  EXPECT_EQ(Pixels(autosave()), saved);
}

TEST_F(AutoSaveProcess, TheCommandLinesFilesRunAfterTheAutoload) {
  // A skin named on the command line wins over the autosave.
  WritePng(autosave(), Pattern(64, 64, 1));
  const engine::Image named = Pattern(64, 64, 9);
  WritePng(home / "named.png", named);
  std::string err = RunClean({(home / "named.png").string()});
  EXPECT_NE(err.find("New Skin Loaded: 64x64"), std::string::npos) << err;
  EXPECT_EQ(HeadFront(autosave()), HeadFront(named)) << "the quit's autosave holds the named skin";

  // The game's folder below the storage root, the search starting from a path further down.
  const fs::path game = home / "storage/emulated/0/games/com.mojang/minecraftpe";
  const std::string below = (home / "storage/emulated/0/Android/data/app/files").string();
  fs::create_directories(game);
  err = RunClean({"--export-game", below});
  EXPECT_NE(err.find("Exported into the game: /" + (game / "custom.png").string()),
            std::string::npos)
      << err;
  EXPECT_EQ(Pixels(game / "custom.png"), Pixels(autosave()));

  WritePng(game / "custom.png", Pattern(64, 32, 3));
  err = RunClean({"--import-game", below});
  EXPECT_NE(err.find("New Skin Loaded: 64x32"), std::string::npos) << err;

  // Nothing there: said, and the run still ends cleanly.
  err = RunClean({"--import-game", (home / "nowhere").string()});
  EXPECT_NE(err.find("No game skin below"), std::string::npos) << err;
  err = RunClean({(home / "missing.png").string()});
  EXPECT_NE(err.find("Cannot load the image"), std::string::npos) << err;
}

}  // namespace
