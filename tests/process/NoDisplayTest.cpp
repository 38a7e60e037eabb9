// The app asked for a window where there is no display: it says so in one line and exits 1,
// whether the environment names no display at all (before anything starts) or names one that
// is not there (SDL would otherwise fall back to a driver that shows nothing, and run unseen).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/ChildApp.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kSaid[] = "no display: set DISPLAY, or run with --headless\n";

// The test's own environment without the display variables, for the child to inherit; put
// back afterwards.
class NoDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
      if (const char* value = std::getenv(variable)) saved_[variable] = value;
      unsetenv(variable);
    }
    char pattern[] = "/tmp/vx-nodisplay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
  }
  void TearDown() override {
    for (const auto& [variable, value] : saved_) setenv(variable.c_str(), value.c_str(), 1);
    fs::remove_all(home_);
  }
  std::map<std::string, std::string> saved_;
  fs::path home_;
};

TEST_F(NoDisplay, NoneNamedIsSaidBeforeAnythingStarts) {
  const process::Finished run = process::RunToEnd(home_, {"--frames", "5"}, {}, 30s);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, kSaid);
  EXPECT_TRUE(process::NoAppFolders(home_));
}

TEST_F(NoDisplay, OneNamedButNotThereIsSaidTheSameWay) {
  // An X display number with no server: its socket is not there.
  if (fs::exists("/tmp/.X11-unix/X4093")) GTEST_SKIP() << "display :4093 is there";
  const process::Finished run = process::RunToEnd(
      home_, {"--frames", "5"}, {"DISPLAY=:4093", "XDG_RUNTIME_DIR=" + home_.string()}, 30s);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(("\n" + run.err).find(std::string("\n") + kSaid), std::string::npos) << run.err;
}

}  // namespace
