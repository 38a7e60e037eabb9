#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "app/diagnostics/UiMapWriter.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace app {
namespace {
namespace fs = std::filesystem;
using engine::log::Level;

class UiMapWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-uimap-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::size_t Count(const engine::log::Capture& log, Level level, const std::string& text) {
    const auto lines = log.lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
      return l.level == level && l.text.find(text) != std::string::npos;
    }));
  }

  fs::path dir;
  engine::World world;
};

TEST_F(UiMapWriterTest, UnwritableMapIsReportedOnceAndItsRecoveryOnce) {
  const fs::path map = dir / "later" / "map.json";
  UiMapWriter writer(map);
  engine::log::Capture log;
  for (int frame = 0; frame < 600; ++frame) writer.Update(world);
  EXPECT_EQ(Count(log, Level::Error, "UI map: cannot write " + map.string()), 1u);
  EXPECT_EQ(Count(log, Level::Error, "No such file or directory"), 1u);
  EXPECT_EQ(log.lines().size(), 1u);

  // Still tried every frame: the map appears as soon as it can, said once at info level.
  fs::create_directory(dir / "later");
  for (int frame = 0; frame < 10; ++frame) writer.Update(world);
  EXPECT_TRUE(fs::is_regular_file(map));
  EXPECT_EQ(Count(log, Level::Info, "UI map: writing " + map.string() + " again"), 1u);
  EXPECT_EQ(log.lines().size(), 2u);

  // A new failure is news again. (A changed size makes the map differ from what was written.)
  fs::remove(map);
  fs::create_directory(map);
  world.screen().size = {100, 100};
  for (int frame = 0; frame < 10; ++frame) writer.Update(world);
  EXPECT_EQ(Count(log, Level::Error, "Is a directory"), 1u);
  EXPECT_EQ(log.lines().size(), 3u);
}

}  // namespace
}  // namespace app
