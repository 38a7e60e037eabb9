// The windowed app ends cleanly on SIGTERM and SIGINT, as the headless one does (see
// tests/process): SDL's own handlers would turn them into a quit event, ours end the frame loop.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <csignal>
#include <filesystem>

#include "support/ChildApp.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WindowQuitSignalTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "needs Xvfb, which gives the test a display of its own";
    char pattern[] = "/tmp/vx-e2e-signal-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
  }
  void TearDown() override {
    if (!home.empty()) fs::remove_all(home);
  }
  fs::path home;
};

TEST_P(WindowQuitSignalTest, EndsTheRunCleanlyWithItsScreenshot) {
  const fs::path map = home / "map.json", shot = home / "shot.png";
  process::App app(
      home, {"--window", "320x240", "--ui-map", map.string(), "--screenshot", shot.string()});
  ASSERT_TRUE(app.started());
  ASSERT_TRUE(process::WaitForFile(map, 60s)) << app.errors();
  app.Signal(GetParam());
  EXPECT_EQ(app.Wait(5s), 0) << app.errors();
  EXPECT_EQ(process::Slurp(shot).substr(0, 4), "\x89PNG");
  EXPECT_NE(app.errors().find(GetParam() == SIGTERM ? "Quitting on SIGTERM" : "Quitting on SIGINT"),
            std::string::npos)
      << app.errors();
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, WindowQuitSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& test) { return test.param == SIGTERM ? "Term" : "Int"; });

}  // namespace
