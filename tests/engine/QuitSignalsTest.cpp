#include <gtest/gtest.h>
#include <stdlib.h>

#include <csignal>
#include <filesystem>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/QuitSignals.h"
#include "engine/Runner.h"
#include "engine/World.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Leaves the process as it found it: default handling and no signal noted.
class QuitSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-signals-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    QuitSignals::Reset();
  }
  void TearDown() override {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    QuitSignals::Reset();
    fs::remove_all(dir);
  }
  fs::path dir;
};

class EachQuitSignalTest : public QuitSignalsTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachQuitSignalTest, SignalEndsAnEndlessRunCleanlyWithItsScreenshot) {
  QuitSignals::Install();
  World world;
  backends::HeadlessBackend backend({64, 48});
  Runner runner(world, backend);
  RunOptions options;  // no frame limit: only the signal can end it
  options.screenshotPath = (dir / "shot.png").string();
  options.afterFrame = [](std::int64_t frame) {
    if (frame == 3) std::raise(GetParam());
  };
  log::Capture log;
  ASSERT_TRUE(runner.Run(options).ok());
  EXPECT_EQ(runner.frames(), 4);  // the frame in which it came is the last
  EXPECT_EQ(QuitSignals::Received(), GetParam());
  EXPECT_TRUE(fs::is_regular_file(dir / "shot.png"));
  EXPECT_TRUE(log.Contains(log::Level::Info,
                           GetParam() == SIGTERM ? "Quitting on SIGTERM" : "Quitting on SIGINT"));
}

TEST_F(QuitSignalsTest, SecondSignalOfAKindIsLeftToTheSystem) {
  QuitSignals::Install();
  std::raise(SIGTERM);
  EXPECT_EQ(QuitSignals::Received(), SIGTERM);
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);  // a hung quit can still be ended
  sigaction(SIGINT, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_DFL);  // the other kind still quits cleanly
  std::raise(SIGINT);
  EXPECT_EQ(QuitSignals::Received(), SIGTERM);  // the first one is the one reported
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, EachQuitSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& test) { return test.param == SIGTERM ? "Term" : "Int"; });

}  // namespace
}  // namespace engine
