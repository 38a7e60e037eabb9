// A test's app keeps to the test's scratch folders whatever the environment around the tests
// names: with HOME and every XDG folder pointing at a folder of someone's own, the windowed app
// (started as the end-to-end tests start it) and the headless one (as the process and
// command-line tests start it) save their settings, autosave and pictures in the test's
// folders, and the other folder is left as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "AppSession.h"
#include "support/ChildApp.h"

namespace {

using namespace e2e;

std::set<fs::path> FilesBelow(const fs::path& dir) {
  std::set<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec))
    files.insert(it->path());
  return files;
}

class OwnFolders : public AppTest {
 protected:
  OwnFolders() : AppTest("own-folders") {}

  void SetUp() override {
    AppTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    theirs_ = dir_ / "theirs";
    fs::create_directories(theirs_ / "config");
    // Their pictures folder, where a save would go if their config were read.
    std::ofstream(theirs_ / "config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << (theirs_ / "pictures").string() << "\"\n";
    for (const auto& [name, folder] : {std::pair{"HOME", "home"},
                                       {"XDG_CONFIG_HOME", "config"},
                                       {"XDG_DATA_HOME", "data"},
                                       {"XDG_CACHE_HOME", "cache"},
                                       {"XDG_STATE_HOME", "state"},
                                       {"XDG_RUNTIME_DIR", "runtime"},
                                       {"XDG_PICTURES_DIR", "pictures"}}) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      setenv(name, (theirs_ / folder).c_str(), 1);
    }
    before_ = FilesBelow(theirs_);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    AppTest::TearDown();
  }

  fs::path theirs_;
  std::set<fs::path> before_;
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(OwnFolders, NoRunOfTheAppWritesIntoTheFoldersTheEnvironmentNames) {
  {
    AppSession session(dir_);
    ASSERT_TRUE(session.StartPastWelcome({"--window", "640x480"}));
    ASSERT_TRUE(session.ClickNamed("buttonSave"));
    ASSERT_TRUE(session.ClickNamed("galleryButton"));
    ASSERT_TRUE(session
                    .WaitForMap([](const json& m) { return Named(m["widgets"], "infoCanvas"); },
                                "the saved-to-gallery dialog")
                    .is_object());
    session.QuitWithEscape("");
  }
  EXPECT_TRUE(fs::exists(dir_ / "data" / "vexelbrush")) << "the session's own data folder";
  EXPECT_TRUE(fs::exists(dir_ / "config" / "vexelbrush" / "settings.json"));
  EXPECT_EQ(FilesBelow(dir_ / "home" / "Pictures" / "Vexelbrush").size(), 1u)
      << "the picture in the session's own home";

  const process::Finished headless =
      process::RunToEnd(dir_ / "headless", {"--headless", "--frames", "2"});
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
  EXPECT_TRUE(fs::exists(dir_ / "headless" / "data" / "vexelbrush"));

  EXPECT_EQ(FilesBelow(theirs_), before_) << "nothing written into the other folders";
}

}  // namespace
