#pragma once
// Drives the real app under Xvfb as a person would, with real X input events (xdotool):
// starts it with its own HOME and XDG folders and a --ui-map file, finds its window, waits out the
// welcome panel and taps it away, and ends the run with Escape so that the last frame's
// screenshot is written. Widgets are found by name and faces by their screen corners in the
// map, whose window pixels are the window's own coordinates.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AppProcess.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"

namespace e2e {

using nlohmann::json;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a program to completion and returns what it printed, or nothing if it failed.
inline std::optional<std::string> Output(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> store = argv;
  std::vector<char*> args;
  for (auto& a : store) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; rc == 0 && (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(pipeFds[0]);
  int status = 0;
  if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return out;
}

inline int Xdo(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  return e2e::RunCommand(args);
}

inline std::string Num(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

inline const json* Named(const json& list, const std::string& name) {
  for (const json& entry : list)
    if (entry["name"] == name) return &entry;
  return nullptr;
}

// Centre of a widget of the map in window pixels.
inline glm::vec2 CentreOf(const json& widget) {
  const auto& r = widget["rect"];
  return {r[0].get<float>() + r[2].get<float>() * 0.5f,
          r[1].get<float>() + r[3].get<float>() * 0.5f};
}

// Centre of cell (col, row) of a face in window pixels, from the grid's outer corners.
inline glm::vec2 CellCentre(const json& face, float col, float row) {
  const auto& s = face["screen"];
  auto p = [&](int k) { return glm::vec2(s[k][0].get<float>(), s[k][1].get<float>()); };
  const float u = (col + 0.5f) / face["width"].get<float>();
  const float v = (row + 0.5f) / face["height"].get<float>();
  return glm::mix(glm::mix(p(0), p(1), u), glm::mix(p(3), p(2), u), v);
}

inline bool Near(engine::Rgba8 a, engine::Rgba8 b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// The fixture of a test that drives the app: skips without an X display or xdotool, gives
// the test a scratch folder of its own (`name` in it) and holds the default skin as its file
// stores it, to compare what a face shows with.
class AppTest : public ::testing::Test {
 protected:
  explicit AppTest(std::string name) : name_(std::move(name)) {}
  void SetUp() override {
    if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "needs Xvfb, which gives the test a display of its own";
    if (!Output({"xdotool", "version"})) GTEST_SKIP() << "needs xdotool";
    dir_ = fs::temp_directory_path() / ("vx-e2e-" + name_ + "-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    ASSERT_TRUE(
        engine::LoadPngFile(std::string(VX_TEST_SRC_DIR) + "/assets/Skins/steve.png", steve_));
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The skin pixel that cell (col, row) of a face (as the map lists it) shows.
  engine::Rgba8 Skin(const json& face, int col, int row) const {
    const int h = face["height"];
    const int skinRow =
        face["skinY"].get<int>() + (face["reversedPixel"].get<bool>() ? h - 1 - row : row);
    return steve_.GetPixel8(face["skinX"].get<int>() + col, skinRow);
  }

  std::string name_;
  fs::path dir_;
  engine::Image steve_;
};

// One run of the app.
class AppSession {
 public:
  explicit AppSession(fs::path dir) : dir_(std::move(dir)) {}

  const fs::path& shotPath() const { return shot_; }
  // The app's window, as xdotool names it (once started).
  const std::string& window() const { return window_; }
  // Starts the app with `args` added, finds its window and taps the welcome panel away (or,
  // without `tapWelcome`, leaves it to the app's own --input-script once it shows).
  // False (with a test failure) when any step fails.
  bool StartPastWelcome(const std::vector<std::string>& args, bool tapWelcome = true) {
    shot_ = dir_ / "shot.png";
    const fs::path map = dir_ / "map.json";
    fs::remove(shot_);
    fs::remove(map);
    std::vector<std::string> all = {"--frames",     "100000",   "--screenshot",
                                    shot_.string(), "--ui-map", map.string()};
    all.insert(all.end(), args.begin(), args.end());
    // The session's own folders, whatever the test's environment names: HOME too, for what
    // falls back to it (the pictures folder), and a runtime folder for what the libraries keep
    // there. The audio is silent on every machine.
    const std::string home = dir_.string();
    std::error_code ec;
    fs::create_directories(dir_ / "runtime", ec);
    fs::permissions(dir_ / "runtime", fs::perms::owner_all, ec);
    if (!app_.Start(VX_APP_BINARY, all,
                    {"HOME=" + home + "/home", "XDG_DATA_HOME=" + home + "/data",
                     "XDG_CACHE_HOME=" + home + "/cache", "XDG_CONFIG_HOME=" + home + "/config",
                     "XDG_RUNTIME_DIR=" + home + "/runtime", "SDL_AUDIODRIVER=dummy"})) {
      ADD_FAILURE() << "cannot start the app";
      return false;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::optional<std::string> ids =
        Output({"timeout", std::to_string(20 * testtime::kFactor), "xdotool", "search", "--sync",
                "--name", "Vexelbrush"});
    if (!ids || ids->empty()) {
      ADD_FAILURE() << "no Vexelbrush window";
      return false;
    }
    window_ = ids->substr(0, ids->find('\n'));
    Xdo({"windowfocus", "--sync", window_});  // without a window manager this may be refused
    // The welcome panel takes taps only after its 3-second wait on the app's clock, which
    // starts with its first frame, somewhat after the process: tap until it goes.
    if (!WaitForMap([](const json& m) { return Named(m["widgets"], "welcomePanel") != nullptr; },
                    "the welcome panel")
             .is_object())
      return false;
    if (!tapWelcome) return true;
    std::this_thread::sleep_until(started + 3s);
    for (int attempt = 0; attempt < 20 && Named(Map()["widgets"], "welcomePanel"); ++attempt) {
      const json w = Map()["window"];
      ClickAt({w["width"].get<float>() * 0.5f, w["height"].get<float>() * 0.85f});
      std::this_thread::sleep_for(250ms);
    }
    return WaitForMap(
               [](const json& m) {
                 return !Named(m["widgets"], "welcomePanel") && Named(m["widgets"], "buttonPencil");
               },
               "the editor after the welcome panel")
        .is_object();
  }
  // Quits with Escape; the last frame's screenshot (empty on failure).
  engine::Image QuitWithEscape(const std::string& keepAs) {
    Key("Escape");
    EXPECT_EQ(app_.Wait(), 0) << "Escape ends the app and it exits cleanly";
    engine::Image shot;
    EXPECT_TRUE(engine::LoadPngFile(shot_.string(), shot).ok()) << "the last frame's screenshot";
    if (const char* keep = std::getenv("VX_E2E_KEEP"); keep && !keepAs.empty())
      fs::copy_file(shot_, std::string(keep) + "/" + keepAs, fs::copy_options::overwrite_existing);
    return shot;
  }

  // The map as the app last wrote it (null when not there yet).
  json Map() const {
    std::ifstream f(dir_ / "map.json");
    json m = f ? json::parse(f, nullptr, false) : json();
    if (!m.is_object()) return json::object();
    for (const char* list : {"widgets", "faces"})
      if (!m.contains(list) || !m[list].is_array()) m[list] = json::array();
    if (!m.contains("window") || !m["window"].is_object())
      m["window"] = {{"width", 960}, {"height", 720}};
    return m;
  }
  // Waits until `ready` holds for the map; the map then.
  json WaitForMap(const std::function<bool(const json&)>& ready, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + testtime::Stretched(20s);
    while (std::chrono::steady_clock::now() < deadline) {
      json m = Map();
      if (!m.empty() && ready(m)) return m;
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the UI map never showed " << what;
    return json();
  }
  void MoveTo(glm::vec2 p) {
    EXPECT_EQ(Xdo({"mousemove", "--window", window_, Num(p.x), Num(p.y)}), 0);
  }
  void ClickAt(glm::vec2 p) {
    MoveTo(p);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(Xdo({"click", "1"}), 0);
    std::this_thread::sleep_for(150ms);
  }
  // Clicks the centre of the widget of that name once the map lists it; false (with a test
  // failure) when it never does.
  bool ClickNamed(const std::string& name) {
    const json m = WaitForMap(
        [&name](const json& map) { return Named(map["widgets"], name) != nullptr; }, name.c_str());
    const json* w = m.is_object() ? Named(m["widgets"], name) : nullptr;
    if (!w) return false;
    ClickAt(CentreOf(*w));
    return true;
  }
  // Presses at `from`, moves to `to` in `steps` even steps (about two frames each) and
  // releases there.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 20) {
    MoveTo(from);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Xdo({"mousedown", "1"}), 0);
    std::this_thread::sleep_for(100ms);
    for (int k = 1; k <= steps; ++k) {
      MoveTo(glm::mix(from, to, static_cast<float>(k) / static_cast<float>(steps)));
      std::this_thread::sleep_for(30ms);
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Xdo({"mouseup", "1"}), 0);
    std::this_thread::sleep_for(200ms);
  }
  void Key(const std::string& keys) {
    EXPECT_EQ(Xdo({"key", keys}), 0);
    std::this_thread::sleep_for(250ms);
  }

 private:
  fs::path dir_;
  fs::path shot_;
  AppProcess app_;
  std::string window_;
};

}  // namespace e2e
