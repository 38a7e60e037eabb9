#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/headless/HeadlessBackend.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Runner.h"
#include "engine/World.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-atomic-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Plant(const fs::path& file, const std::string& text) const {
    std::ofstream(file, std::ios::binary) << text;
  }
  // A file of the temporary pattern, last touched `age` ago.
  void PlantAged(const std::string& name, std::chrono::seconds age) const {
    Plant(dir / name, "half a save");
    SetAge(dir / name, age);
  }
  static void SetAge(const fs::path& file, std::chrono::seconds age) {
    const timespec when[2] = {{time(nullptr) - age.count(), 0}, {time(nullptr) - age.count(), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), when, AT_SYMLINK_NOFOLLOW), 0) << file;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

// A pid that no process has: a child that has been waited for (its pid is not reused at once).
long DeadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

std::string TempName(const std::string& stem, long pid, std::uint32_t salt = 7,
                     std::uint32_t counter = 0) {
  return "." + stem + ".tmp-" + std::to_string(pid) + "-" + std::to_string(salt) + "-" +
         std::to_string(counter);
}

// The name the write after the next one tries, should the next one's be taken.
std::string NameAfterNext(const fs::path& target) {
  const auto next = ParseTemporaryName(NextTemporaryName(target));
  return TempName(next->stem, next->pid, next->salt, next->counter + 1);
}

TEST_F(AtomicFileTest, ScreenshotNeverFollowsOrOverwritesPlantedFiles) {
  const fs::path shot = dir / "shot.png";
  const fs::path victim = dir / "victim.txt";
  Plant(victim, "precious");
  // The fixed name an earlier writer used, and the random names this one will try first.
  fs::create_symlink(victim, dir / "shot.png.part");
  const std::string firstTry = NextTemporaryName(shot), secondTry = NameAfterNext(shot);
  fs::create_symlink(victim, dir / firstTry);
  Plant(dir / secondTry, "someone else's");

  World world;
  backends::HeadlessBackend backend({64, 48});
  Runner runner(world, backend);
  RunOptions options;
  options.maxFrames = 1;
  options.screenshotPath = shot.string();
  ASSERT_TRUE(runner.Run(options).ok());

  EXPECT_EQ(Slurp(shot).substr(0, 4), "\x89PNG");
  EXPECT_EQ(Slurp(victim), "precious");
  EXPECT_EQ(Slurp(dir / secondTry), "someone else's");
  EXPECT_TRUE(fs::is_symlink(dir / firstTry));
  EXPECT_TRUE(fs::is_symlink(dir / "shot.png.part"));
  std::vector<std::string> expected = {firstTry, secondTry, "shot.png", "shot.png.part",
                                       "victim.txt"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);  // and nothing of ours left behind
}

TEST_F(AtomicFileTest, FailedScreenshotFailsTheRunWithTheSystemsReason) {
  Plant(dir / "plain", "x");
  fs::create_directory(dir / "folder");
  struct Case {
    fs::path target;
    const char* reason;
  };
  for (const Case& c : {Case{dir / "folder", "Is a directory"},
                        Case{dir / "missing/shot.png", "No such file or directory"},
                        Case{dir / "plain/shot.png", "Not a directory"}}) {
    SCOPED_TRACE(c.target);
    World world;
    backends::HeadlessBackend backend({64, 48});
    Runner runner(world, backend);
    RunOptions options;
    options.maxFrames = 2;
    options.screenshotPath = c.target.string();
    log::Capture log;
    const Status status = runner.Run(options);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.kind(), ErrorKind::Io);
    EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
    EXPECT_TRUE(log.Contains(log::Level::Error,
                             std::string("Screenshot: ") + "cannot write " + c.target.string()));
    EXPECT_EQ(runner.frames(), 2);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "plain"}));
}

TEST(TemporaryNameTest, OnlyNamesOfExactlyOurFormParse) {
  const auto ours = ParseTemporaryName(".settings.json.tmp-123-456-7");
  ASSERT_TRUE(ours.has_value());
  EXPECT_EQ(ours->stem, "settings.json");
  EXPECT_EQ(ours->pid, 123);
  EXPECT_EQ(ours->salt, 456u);
  EXPECT_EQ(ours->counter, 7u);
  EXPECT_EQ(ParseTemporaryName(".a.tmp-5.tmp-1-2-3")->stem, "a.tmp-5");  // the last marker

  for (const char* name :
       {"settings.json.tmp-1-2-3", ".tmp-1-2-3", "..tmp-1-2-3x", ".a.tmp-1-2", ".a.tmp-1-2-3-4",
        ".a.tmp-1-2-", ".a.tmp--2-3", ".a.tmp-+1-2-3", ".a.tmp-0-2-3", ".a.tmp-2147483648-2-3",
        ".a.tmp-1-4294967296-3", ".a.tmp-1-2-99999999999", ".a.tmp-1-2-3 ", ".a.part",
        "shot.png.part", ".a.tmp-1-2-3\n"}) {
    EXPECT_FALSE(ParseTemporaryName(name).has_value()) << name;
  }
  EXPECT_FALSE(ParseTemporaryName("." + std::string(101, 's') + ".tmp-1-2-3").has_value());
  // What this process writes parses back to itself.
  const auto next = ParseTemporaryName(NextTemporaryName(fs::path("/x") / std::string(300, 'n')));
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->pid, static_cast<long>(getpid()));
  EXPECT_EQ(next->stem, std::string(100, 'n'));
}

TEST_F(AtomicFileTest, StartUpCleanRemovesOnlyStaleTemporariesOfOurForm) {
  const long dead = DeadPid();
  const auto old = std::chrono::minutes(5);
  // Removed: a dead writer's, long untouched; and one of an earlier run that had our pid.
  PlantAged(TempName("settings.json", dead), old);
  PlantAged(TempName("skin.png", dead, 1, 99), old);
  const auto mine = ParseTemporaryName(NextTemporaryName(dir / "x"));
  PlantAged(TempName("ui.json", getpid(), mine->salt + 1), old);

  // Kept: a writer that may still be at it, a file written to just now, and everything that is
  // not exactly a regular file of our name.
  const std::vector<std::string> kept = {
      TempName("live.json", 1),                              // pid 1 is always there
      TempName("mine.json", getpid(), mine->salt),           // this process's own
      TempName("fresh.json", dead),                          // a dead pid, but only seconds old
      TempName("link.json", dead),                           // a link: never followed nor removed
      TempName("folder.json", dead),                         // a folder: never entered
      "settings.json.tmp-" + std::to_string(dead) + "-1-2",  // not dot-prefixed
      "." + std::string("a.json.tmp-") + std::to_string(dead) + "-1",  // too few fields
      "settings.json.part",
      "settings.json",
  };
  for (const std::string& name : kept) {
    if (name.find("link.json") != std::string::npos) {
      Plant(dir / "victim", "precious");
      SetAge(dir / "victim", old);
      fs::create_symlink(dir / "victim", dir / name);
    } else if (name.find("folder.json") != std::string::npos) {
      fs::create_directory(dir / name);
      Plant(dir / name / TempName("inner.json", dead), "x");
      SetAge(dir / name / TempName("inner.json", dead), old);
    } else {
      Plant(dir / name, "keep");
    }
    if (name.find("fresh.json") == std::string::npos) SetAge(dir / name, old);
  }

  log::Capture log;
  EXPECT_EQ(RemoveStaleTemporaries(dir), 3);
  EXPECT_TRUE(
      log.Contains(log::Level::Info, "Removed 3 stale temporary files from " + dir.string()));
  std::vector<std::string> expected = kept;
  expected.push_back("victim");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(Slurp(dir / "victim"), "precious");
  EXPECT_TRUE(fs::exists(dir / TempName("folder.json", dead) / TempName("inner.json", dead)));

  // A second start finds nothing more to do, and a missing folder is no error.
  log::Capture again;
  EXPECT_EQ(RemoveStaleTemporaries(dir), 0);
  EXPECT_EQ(RemoveStaleTemporaries(dir / "absent"), 0);
  EXPECT_TRUE(again.lines().empty());
}

}  // namespace
}  // namespace engine
