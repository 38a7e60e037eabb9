/*
 * Checks how the data, cache, config, pictures and asset folders are chosen, and how EnsureDir
 * creates folders or fails. Each test starts with a fresh temporary home folder and passes the
 * resolvers an environment built by FakeEnv, so every variable they see through it is picked by
 * the test. The pictures tests first write a user-dirs.dirs file into the config folder, because
 * ResolveAppFolders reads it during the call.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>

#include "platform/Paths.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// The lookup owns its map, so it outlives the caller's variables. A name missing from the map
// gives nullopt while one mapped to "" gives an empty string, which lets cases tell unset from
// empty.
EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
    const auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-paths-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
  }
  void TearDown() override { fs::remove_all(home); }

  // Opening the stream truncates, so a table loop can call this for each case without clearing the
  // previous file.
  void WriteUserDirs(const fs::path& configBase, const std::string& text) {
    fs::create_directories(configBase);
    std::ofstream(configBase / "user-dirs.dirs") << text;
  }

  fs::path home;
};

TEST_F(PathsTest, BaseFoldersFollowXdgVariablesAndIgnoreRelativeOnes) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> vars;  // HOME is added by the test
    AppFolders expected;                      // relative to the home folder unless absolute
  };
  const std::vector<Case> cases = {
      {"nothing set", {}, {".local/share/vx", ".cache/vx", ".config/vx", "Pictures"}},
      {"all absolute",
       {{"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}, {"XDG_CONFIG_HOME", "/k"}},
       {"/d/vx", "/c/vx", "/k/vx", "Pictures"}},
      {"relative and empty values are invalid",
       {{"XDG_DATA_HOME", "rel/data"}, {"XDG_CACHE_HOME", ""}, {"XDG_CONFIG_HOME", "./k"}},
       {".local/share/vx", ".cache/vx", ".config/vx", "Pictures"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto vars = c.vars;
    vars["HOME"] = home.string();
    const AppFolders got = ResolveAppFolders("vx", FakeEnv(vars));
    // Joining an absolute path replaces the left side: home / "/d/vx" is "/d/vx", while home /
    // ".cache/vx" lies under home. One comparison thus serves both kinds of expectation.
    EXPECT_EQ(got.data, home / c.expected.data);
    EXPECT_EQ(got.cache, home / c.expected.cache);
    EXPECT_EQ(got.config, home / c.expected.config);
    EXPECT_EQ(got.pictures, home / c.expected.pictures);
  }
}

TEST_F(PathsTest, PicturesComeFromUserDirsFile) {
  struct Case {
    const char* name;
    std::string userDirs;
    fs::path expected;  // relative to the home folder unless absolute
  };
  // Only an absolute value or one starting with $HOME/ counts; otherwise the folder falls back to
  // Pictures. $HOMER/x shares its first five characters with $HOME and must not be expanded. The
  // junk case passes its length, 5, because the leading zero byte would otherwise end the string
  // at once.
  const std::vector<Case> cases = {
      {"home form", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder"},
      {"absolute form", "XDG_PICTURES_DIR=\"/media/pics\"", "/media/pics"},
      {"comments, other keys, last one wins",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Old\"\n  XDG_PICTURES_DIR=\"$HOME/Images\"  \r\n",
       "Images"},
      {"escaped characters", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$1\"", "My \"Pics\" $1"},
      {"the home itself", "XDG_PICTURES_DIR=\"$HOME/\"", ""},
      {"relative value is not allowed", "XDG_PICTURES_DIR=\"Bilder\"", "Pictures"},
      {"a longer variable than $HOME", "XDG_PICTURES_DIR=\"$HOMER/x\"", "Pictures"},
      {"no pictures entry", "XDG_MUSIC_DIR=\"$HOME/Music\"", "Pictures"},
      {"binary junk", std::string("\0\xff\n=\"", 5), "Pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteUserDirs(home / ".config", c.userDirs);
    const AppFolders got = ResolveAppFolders("vx", FakeEnv({{"HOME", home.string()}}));
    // home / "" would append a trailing separator, and a path with one does not compare equal to
    // home, so the empty expectation is handled apart.
    EXPECT_EQ(got.pictures, c.expected.empty() ? home : home / c.expected);
  }
}

// The two files disagree, so getting Right shows that the one under XDG_CONFIG_HOME is used and
// the default .config is not.
TEST_F(PathsTest, UserDirsFileIsReadFromXdgConfigHome) {
  WriteUserDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/Wrong\"");
  WriteUserDirs(home / "cfg", "XDG_PICTURES_DIR=\"$HOME/Right\"");
  const AppFolders got = ResolveAppFolders(
      "vx", FakeEnv({{"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / "cfg").string()}}));
  EXPECT_EQ(got.pictures, home / "Right");
  EXPECT_EQ(got.config, home / "cfg/vx");
}

// Covers HOME both unset and relative. The fallback location is not pinned down, only that it is
// absolute and that the config folder still ends in the application's name.
TEST_F(PathsTest, MissingHomeStillGivesAbsoluteFolders) {
  for (const auto& vars : {std::map<std::string, std::string>{},
                           std::map<std::string, std::string>{{"HOME", "not/absolute"}}}) {
    const AppFolders got = ResolveAppFolders("vx", FakeEnv(vars));
    EXPECT_TRUE(got.data.is_absolute()) << got.data;
    EXPECT_TRUE(got.pictures.is_absolute()) << got.pictures;
    EXPECT_EQ(got.config.filename(), "vx");
  }
}

TEST_F(PathsTest, EnsureDirCreatesNestedFoldersAndRefusesAFileInTheWay) {
  const fs::path nested = home / "a/b/c";
  ASSERT_TRUE(EnsureDir(nested).ok());
  EXPECT_TRUE(fs::is_directory(nested));
  // A folder that already exists counts as success, so callers need not check first.
  EXPECT_TRUE(EnsureDir(nested).ok());

  std::ofstream(home / "file") << "x";
  // The first path is itself a plain file; the second needs that file to be a parent folder. Both
  // must fail with a message naming the requested path.
  for (const fs::path& blocked : {home / "file", home / "file/sub"}) {
    const engine::Status status = EnsureDir(blocked);
    EXPECT_FALSE(status.ok()) << blocked;
    EXPECT_NE(status.message().find(blocked.string()), std::string::npos) << status.message();
  }
}

// The option, then the variable, then an installed prefix's share/vexelbrush beside the binary,
// then the checkout's folder: each case removes what wins in the one before.
TEST_F(PathsTest, AssetFolderTakesOptionVariableInstalledPrefixThenCheckout) {
  const fs::path prefix = home / "opt" / "vx";
  // The installed folder is found from the binary's path by leaving bin: opt/vx/bin/vexelbrush
  // leads to opt/vx/share/vexelbrush.
  const fs::path exe = prefix / "bin" / "vexelbrush";
  const fs::path checkout = home / "checkout" / "assets";
  struct Case {
    const char* name;
    std::string option;
    std::map<std::string, std::string> env;
    bool installed;
    fs::path want;
  };
  const Case cases[] = {
      {"option", "/given", {{"VEXELBRUSH_ASSETS", "/from-env"}}, true, "/given"},
      {"variable", "", {{"VEXELBRUSH_ASSETS", "/from-env"}}, true, "/from-env"},
      {"empty variable", "", {{"VEXELBRUSH_ASSETS", ""}}, true, prefix / "share" / "vexelbrush"},
      {"installed", "", {}, true, prefix / "share" / "vexelbrush"},
      {"run in place", "", {}, false, checkout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the share folder made for the "installed" case would still be there for "run
    // in place" and win over the checkout.
    fs::remove_all(prefix);
    fs::create_directories(exe.parent_path());
    if (c.installed) fs::create_directories(prefix / "share" / "vexelbrush");
    EXPECT_EQ(FindAssetFolder(c.option, exe, checkout, FakeEnv(c.env)), c.want);
  }
  // With no known binary path there is no prefix to look beside, so the checkout folder is the
  // answer.
  EXPECT_EQ(FindAssetFolder("", fs::path(), checkout, FakeEnv({})), checkout);
}

}  // namespace
}  // namespace platform
