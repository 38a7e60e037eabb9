// The app's command line: one table of bad and good option values, run through the parser in
// process and through the real binary (headless, so no display is needed), which must stop
// with the usage exit code and a plain message for every bad value, and start and quit
// cleanly for every good one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "support/ChildApp.h"

namespace {

namespace fs = std::filesystem;

const std::string kFrames = "--frames: expected a whole number from 0 to 9223372036854775807";
const std::string kBench = "--bench-frames: expected a whole number from 1 to 9223372036854775777";
const std::string kView =
    "--view: expected YAW,PITCH in degrees, the yaw from -360 to 360 and the pitch from -90 to "
    "90";
const std::string kWindow = "--window: expected WIDTHxHEIGHT, each a whole number from 64 to 16384";
const std::string kImport = "--import-game: expected a path";
const std::string kExport = "--export-game: expected a path";
const std::string kGl = "--gl: expected desktop or es";

struct Bad {
  const char* option;
  const char* value;
  const std::string* message;
};

const std::vector<Bad> kBadValues = {
    {"--frames", "x", &kFrames},
    {"--frames", "-1", &kFrames},
    {"--frames", "1.5", &kFrames},
    {"--frames", "1e3", &kFrames},
    {"--frames", "+5", &kFrames},
    {"--frames", "", &kFrames},
    {"--frames", "9223372036854775808", &kFrames},  // one above the largest 64-bit value
    {"--frames", "99999999999999999999", &kFrames},
    {"--bench-frames", "0", &kBench},
    {"--bench-frames", "-3", &kBench},
    {"--bench-frames", "9223372036854775778", &kBench},  // with the untimed frames: overflow
    {"--view", "nan,nan", &kView},
    {"--view", "inf,0", &kView},
    {"--view", "-inf,0", &kView},
    {"--view", "0,inf", &kView},
    {"--view", "0,nan", &kView},
    {"--view", "1e40,0", &kView},
    {"--view", "1e400,0", &kView},
    {"--view", "361,0", &kView},
    {"--view", "-360.5,0", &kView},
    {"--view", "0,90.01", &kView},
    {"--view", "0,-91", &kView},
    {"--view", "25", &kView},
    {"--view", "25,10,5", &kView},
    {"--view", "25;10", &kView},
    {"--view", "a,b", &kView},
    {"--view", "0x10,0", &kView},
    {"--view", "", &kView},
    {"--window", "10x10", &kWindow},
    {"--window", "960", &kWindow},
    {"--window", "960x", &kWindow},
    {"--window", "960x720x3", &kWindow},
    {"--window", "960x16385", &kWindow},
    {"--window", "-960x720", &kWindow},
    {"--window", "99999999999x720", &kWindow},
    {"--import-game", "", &kImport},
    {"--export-game", "", &kExport},
    {"--gl", "gles", &kGl},
    {"--gl", "ES", &kGl},
    {"--gl", "", &kGl},
};

// The line the app prints for a bad value.
std::string Expected(const Bad& b) { return *b.message + ", got '" + b.value + "'\n"; }

struct Good {
  std::vector<std::string> args;
  glm::ivec2 windowSize;
  float yaw, pitch;
};

// Each runs the real app for one frame, so every entry carries --frames 1.
const std::vector<Good> kGoodValues = {
    {{"--frames", "1"}, {960, 720}, 0, 0},
    {{"--frames", "1", "--view", "25,10"}, {960, 720}, 25, 10},
    {{"--frames", "1", "--view", "-360,-90"}, {960, 720}, -360, -90},
    {{"--frames", "1", "--view", "360,90"}, {960, 720}, 360, 90},
    {{"--frames", "1", "--view", " 2.05e2, -10 "}, {960, 720}, 205, -10},
    {{"--frames", "1", "--view=-25,-60"}, {960, 720}, -25, -60},
    {{"--frames", "1", "--window", "64X64"}, {64, 64}, 0, 0},
    {{"--frames", "1", "--window", "1280x800", "--bench-frames", "1"}, {1280, 800}, 0, 0},
    {{"--frames", "1", "--gl", "es"}, {960, 720}, 0, 0},
    {{"--frames", "1", "--gl", "desktop"}, {960, 720}, 0, 0},
};

using Env = std::map<std::string, std::string>;

// The parser in process, posing `env` as the whole environment (never the test's own).
app::CommandLine Parse(std::vector<std::string> args, const Env& env = {}) {
  args.insert(args.begin(), "vexelbrush");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(),
                               [env](const char* name) -> std::optional<std::string> {
                                 const auto it = env.find(name);
                                 if (it == env.end()) return std::nullopt;
                                 return it->second;
                               });
}

TEST(CommandLine, BadValuesStopWithTheUsageCodeAndSayWhatIsAllowed) {
  for (const Bad& b : kBadValues) {
    SCOPED_TRACE(std::string(b.option) + " '" + b.value + "'");
    const app::CommandLine cl = Parse({b.option, b.value});
    EXPECT_EQ(cl.exitCode, app::kUsageExitCode);
    EXPECT_EQ(cl.err, Expected(b));
  }
  // Several bad values: each is named.
  const app::CommandLine both = Parse({"--frames", "x", "--view", "0,nan"});
  EXPECT_EQ(both.exitCode, app::kUsageExitCode);
  EXPECT_EQ(both.err, kFrames + ", got 'x'\n" + kView + ", got '0,nan'\n");
  // CLI11's own errors share the exit code.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bogus"}, {"--frames"}, {"--frames", "1", "--frames", "2"}}) {
    const app::CommandLine cl = Parse(args);
    EXPECT_EQ(cl.exitCode, app::kUsageExitCode) << args.front();
    EXPECT_FALSE(cl.err.empty()) << args.front();
  }
}

// The environment is read here and only here: it fills what the options leave open, is
// checked as strictly, and says whether a display is named.
TEST(CommandLine, TheEnvironmentFillsWhatTheOptionsLeaveOpen) {
  const std::string service = "http://127.0.0.1:9/skin/";
  struct Case {
    std::vector<std::string> args;
    Env env;
    std::string skinService;
    bool glEs, displayNamed, videoDriverNamed;
  };
  const Case cases[] = {
      {{}, {}, "", false, false, false},
      {{}, {{app::kSkinServiceVariable, service}, {"DISPLAY", ":1"}}, service, false, true, false},
      {{"--skin-service", "https://a.test/skin/"},
       {{app::kSkinServiceVariable, service}},
       "https://a.test/skin/",
       false,
       false,
       false},
      {{}, {{app::kGlVariable, "es"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "", true, true, false},
      {{"--gl", "desktop"}, {{app::kGlVariable, "es"}}, "", false, false, false},
      {{},
       {{app::kGlVariable, ""}, {"DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}},
       "",
       false,
       true,
       true},
  };
  for (const Case& c : cases) {
    const app::CommandLine cl = Parse(c.args, c.env);
    ASSERT_FALSE(cl.exitCode.has_value()) << cl.err;
    EXPECT_EQ(cl.options.skinService, c.skinService);
    EXPECT_EQ(cl.options.glEs.value_or(false), c.glEs);
    EXPECT_EQ(cl.options.displayNamed, c.displayNamed);
    EXPECT_EQ(cl.options.videoDriverNamed, c.videoDriverNamed);
  }
  const app::CommandLine bad = Parse({}, {{app::kGlVariable, "opengl"}});
  EXPECT_EQ(bad.exitCode, app::kUsageExitCode);
  EXPECT_EQ(bad.err, "VEXELBRUSH_GL: expected desktop or es, got 'opengl'\n");
}

TEST(CommandLine, GoodValuesAreParsedAndHelpExitsCleanly) {
  for (const Good& g : kGoodValues) {
    const app::CommandLine cl = Parse(g.args);
    SCOPED_TRACE(g.args.back());
    ASSERT_FALSE(cl.exitCode.has_value()) << cl.err;
    EXPECT_EQ(cl.options.frames, 1);
    EXPECT_EQ(cl.options.windowSize, g.windowSize);
    EXPECT_FLOAT_EQ(cl.options.viewYaw, g.yaw);
    EXPECT_FLOAT_EQ(cl.options.viewPitch, g.pitch);
  }
  const app::CommandLine defaults = Parse({});
  EXPECT_FALSE(defaults.exitCode.has_value());
  EXPECT_EQ(defaults.options.frames, -1);
  EXPECT_EQ(defaults.options.benchFrames, 0);
  EXPECT_TRUE(defaults.options.view.empty());
  EXPECT_EQ(defaults.options.glEs, std::nullopt) << "unset: the variable, else desktop";
  EXPECT_EQ(Parse({"--gl", "es"}).options.glEs, true);
  EXPECT_EQ(Parse({"--gl=desktop"}).options.glEs, false);
  const app::CommandLine largest = Parse({"--frames", "9223372036854775807"});
  EXPECT_EQ(largest.options.frames, INT64_MAX);

  // The files to use once the autoload is done, and an empty skin file refused.
  const app::CommandLine files =
      Parse({"--import-game", "/storage/a", "skin.png", "--export-game", "/storage/b"});
  ASSERT_FALSE(files.exitCode.has_value()) << files.err;
  EXPECT_EQ(files.options.skinFile, "skin.png");
  EXPECT_EQ(files.options.importGame, "/storage/a");
  EXPECT_EQ(files.options.exportGame, "/storage/b");
  EXPECT_EQ(Parse({""}).err, "FILE: expected a path, got ''\n");
  EXPECT_EQ(Parse({"a.png", "b.png"}).exitCode, app::kUsageExitCode) << "one skin file at most";

  const app::CommandLine help = Parse({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--view YAW,PITCH"), std::string::npos);
  EXPECT_TRUE(help.err.empty());
}

// ---- The real binary ----

class AppBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vx_cli_test_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the app headless with its own XDG folders and silent audio; stderr is kept.
  process::Finished Run(std::vector<std::string> args) {
    args.insert(args.begin(), "--headless");
    return process::RunToEnd(dir_ / "home", std::move(args));
  }

  fs::path dir_;
};

TEST_F(AppBinary, RefusesEveryBadValueBeforeStarting) {
  for (const Bad& b : kBadValues) {
    SCOPED_TRACE(std::string(b.option) + " '" + b.value + "'");
    const process::Finished r = Run({b.option, b.value});
    EXPECT_EQ(r.exitCode, app::kUsageExitCode);
    EXPECT_EQ(r.err, Expected(b));
  }
  EXPECT_TRUE(process::NoAppFolders(dir_ / "home")) << "a refused start made the app's folders";
}

TEST_F(AppBinary, VersionPrintsTheProjectsVersionAndStartsNothing) {
  const process::Finished r = Run({"--version"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Vexelbrush 7.1.0\n");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(process::NoAppFolders(dir_ / "home"));
}

TEST_F(AppBinary, StartsAndQuitsWithEveryGoodValue) {
  for (const Good& g : kGoodValues) {
    std::string joined;
    for (const std::string& a : g.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const process::Finished r = Run(g.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
}

// An input script is read and checked before anything starts, and is refused headless, where
// no window's queue could take its events.
TEST_F(AppBinary, RefusesABadInputScriptBeforeStarting) {
  const fs::path bad = dir_ / "bad.txt", good = dir_ / "good.txt";
  std::ofstream(bad) << "# fine\n1 finger-down 0 10 10\n0.5 finger-up 0 10 10\n";
  std::ofstream(good) << "1 finger-down 0 10 10\n";
  const struct {
    fs::path file;
    std::string says;
  } cases[] = {
      {bad, "--input-script " + bad.string() + ": line 3: TIME goes back\n"},
      {good, "--input-script " + good.string() + ": it needs a window, not --headless\n"},
      {dir_ / "none.txt", "--input-script " + (dir_ / "none.txt").string() + ": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    const process::Finished r = Run({"--input-script", c.file.string()});
    EXPECT_EQ(r.exitCode, app::kUsageExitCode);
    EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
  }
  EXPECT_TRUE(process::NoAppFolders(dir_ / "home"));
}

// The variable picks the API where the option does not, and is checked as strictly.
TEST_F(AppBinary, TheGlVariableIsCheckedAndTheOptionWins) {
  const auto run = [this](std::vector<std::string> args, const std::string& value) {
    args.insert(args.begin(), {"--headless", "--frames", "1"});
    return process::RunToEnd(dir_ / "home", std::move(args),
                             {std::string(app::kGlVariable) + "=" + value});
  };
  process::Finished r = run({}, "opengl");
  EXPECT_EQ(r.exitCode, app::kUsageExitCode);
  EXPECT_EQ(r.err, "VEXELBRUSH_GL: expected desktop or es, got 'opengl'\n");
  EXPECT_TRUE(process::NoAppFolders(dir_ / "home")) << "refused before any folder was made";
  r = run({"--gl", "desktop"}, "opengl");
  EXPECT_EQ(r.exitCode, 0) << "the option wins: " << r.err;
  for (const char* value : {"es", "desktop", ""}) {
    r = run({}, value);
    EXPECT_EQ(r.exitCode, 0) << value << ": " << r.err;
  }
}

}  // namespace

// The README's option table and the manual page both come from the command line's table: the
// page by construction (tools/make_manpage), the README by hand, so this keeps it in step.
TEST(CommandLineDocs, ReadmeOptionTableListsExactlyTheOptions) {
  std::set<std::string> table;
  for (const app::OptionDoc& option : app::DescribeOptions()) {
    EXPECT_FALSE(option.description.empty()) << option.name;
    if (option.name != "-h, --help") table.insert(option.name);
  }
  std::ifstream in(std::string(VX_TEST_SRC_DIR) + "/README.md");
  ASSERT_TRUE(in);
  std::set<std::string> readme;
  // Rows of the form "| `--option VALUE` | ..." or "| `FILE` | ...".
  const std::regex row(R"(^\| `((--[a-z-]+)|FILE)[^`]*` \|)");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, row)) readme.insert(m[1].str());
  EXPECT_EQ(readme, table);
}
