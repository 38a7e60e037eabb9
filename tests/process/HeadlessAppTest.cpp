// The built app run headless as a child process, as a service manager or a shell runs it:
// signals end it cleanly, a failed run says so in its exit code, and its start-up tidies its
// own folders and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildApp.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using process::App;
using process::Slurp;
using process::WaitForFile;

class HeadlessAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-process-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
  }
  void TearDown() override { fs::remove_all(home); }
  fs::path home;
};

class QuitSignalTest : public HeadlessAppTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignalTest, EndsTheRunCleanlyAndPromptly) {
  const fs::path map = home / "map.json", shot = home / "shot.png";
  App app(home, {"--headless", "--ui-map", map.string(), "--screenshot", shot.string()});
  ASSERT_TRUE(app.started());
  // The map is written after the first frame: the loop is running.
  ASSERT_TRUE(WaitForFile(map, 60s)) << app.errors();
  app.Signal(GetParam());
  EXPECT_EQ(app.Wait(5s), 0) << app.errors();
  EXPECT_EQ(Slurp(shot).substr(0, 4), "\x89PNG");  // the clean quit's last frame
  EXPECT_NE(app.errors().find(GetParam() == SIGTERM ? "Quitting on SIGTERM" : "Quitting on SIGINT"),
            std::string::npos)
      << app.errors();
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, QuitSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& test) { return test.param == SIGTERM ? "Term" : "Int"; });

TEST_F(HeadlessAppTest, AQuitDoesNotWaitForANameLookupThatHangs) {
  // The advert and promotion services' names never resolve, as when the name server's answer
  // is lost: the lookups hang for a minute (shims/StalledNameLookup.c), and a quit must not
  // wait for them.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string oldAsan = asan ? asan : "";
  // A sanitizer build wants its runtime first among the preloaded libraries; the shim is
  // preloaded before it, which is harmless here.
  setenv("ASAN_OPTIONS", (oldAsan + ":verify_asan_link_order=0").c_str(), 1);
  const fs::path map = home / "map.json";
  App app(home,
          {"--headless", "--ui-map", map.string(), "--ad-service", "http://ads.stalled.test/",
           "--promo-service", "http://promo.stalled.test"},
          {std::string("LD_PRELOAD=") + VX_STALLED_LOOKUP});
  if (asan)
    setenv("ASAN_OPTIONS", oldAsan.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
  ASSERT_TRUE(app.started());
  ASSERT_TRUE(WaitForFile(map, 60s)) << app.errors();
  std::this_thread::sleep_for(300ms);  // the adverts' first lookups are under way
  app.Signal(SIGTERM);
  EXPECT_EQ(app.Wait(20s), 0) << app.errors();
}

TEST_F(HeadlessAppTest, FailedScreenshotFailsTheRunWithTheSystemsReason) {
  std::ofstream(home / "plain") << "x";
  fs::create_directory(home / "folder");
  struct Case {
    fs::path shot;
    std::vector<std::string> reasons;  // one of these
  };
  const Case cases[] = {
      {home / "folder", {"Is a directory"}},
      {home / "missing" / "shot.png", {"No such file or directory"}},
      {home / "plain" / "shot.png", {"Not a directory"}},
      // A folder that even root may not create files in (tests run as root, which ignores a
      // folder's own write bits).
      {"/sys/shot.png", {"Permission denied", "Read-only file system"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    App app(home, {"--headless", "--frames", "2", "--screenshot", c.shot.string()});
    ASSERT_TRUE(app.started());
    EXPECT_EQ(app.Wait(60s), 1) << app.errors();
    const std::string errors = app.errors();
    EXPECT_NE(errors.find("cannot write " + c.shot.string() + ": "), std::string::npos) << errors;
    bool reasoned = false;
    for (const std::string& reason : c.reasons)
      reasoned |= errors.find(reason) != std::string::npos;
    EXPECT_TRUE(reasoned) << errors;
  }
  // And a shot that can be written is a successful run.
  App app(home, {"--headless", "--frames", "2", "--screenshot", (home / "ok.png").string()});
  EXPECT_EQ(app.Wait(60s), 0) << app.errors();
  EXPECT_TRUE(fs::is_regular_file(home / "ok.png"));
}

TEST_F(HeadlessAppTest, StartRemovesStaleTemporariesFromItsOwnFoldersOnly) {
  // A writer that is gone: a child that has been waited for.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const auto plant = [](const fs::path& file, bool old) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "half a save";
    if (old) {
      const timespec when[2] = {{time(nullptr) - 600, 0}, {time(nullptr) - 600, 0}};
      utimensat(AT_FDCWD, file.c_str(), when, AT_SYMLINK_NOFOLLOW);
    }
  };
  const std::vector<fs::path> stale = {
      home / "config/vexelbrush/.settings.json.tmp-" += dead + "-1-0",
      home / "data/vexelbrush/.skin.png.tmp-" += dead + "-1-1",
      home / "cache/vexelbrush/.Skin.png.tmp-" += dead + "-2-0",
  };
  const std::vector<fs::path> kept = {
      home / "config/vexelbrush/.settings.json.tmp-" += dead + "-1-5",      // written just now
      home / "config/vexelbrush/sub/.settings.json.tmp-" += dead + "-1-0",  // below: not ours
      home / "config/.settings.json.tmp-" += dead + "-1-0",                 // above: not ours
      home / "config/vexelbrush/settings.json.tmp-" += dead + "-1-0",       // not our pattern
  };
  for (const fs::path& file : stale) plant(file, true);
  for (const fs::path& file : kept)
    plant(file, file.filename().string().find("-1-5") == std::string::npos);

  App app(home, {"--headless", "--frames", "1"});
  ASSERT_TRUE(app.started());
  EXPECT_EQ(app.Wait(60s), 0) << app.errors();
  for (const fs::path& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
  for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_NE(app.errors().find("Removed 1 stale temporary file from " +
                              (home / "config/vexelbrush").string()),
            std::string::npos)
      << app.errors();
}

}  // namespace
