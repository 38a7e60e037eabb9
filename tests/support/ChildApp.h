#pragma once
// Runs the built app as a child process, as a service manager or a shell runs it: its own XDG
// folders under a scratch home, its standard output and error kept in files, a time limit on the
// wait, and signals sent to it. For the process and command-line tests (headless) and the
// end-to-end tests (a window).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TimeFactor.h"

extern char** environ;

namespace process {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The app with its own XDG folders under `home` (made here, with nothing in it but the files of
// standard output and error), `extraEnv` added to an environment that has none of our own
// variables.
class App {
 public:
  App(const fs::path& home, std::vector<std::string> args,
      const std::vector<std::string>& extraEnv = {})
      : errFile_(home / "stderr.txt"), outFile_(home / "stdout.txt") {
    fs::create_directories(home);
    args.insert(args.begin(), VX_APP_BINARY);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("XDG_", 0) != 0 && entry.rfind("HOME=", 0) != 0 &&
          entry.rfind("SDL_AUDIODRIVER=", 0) != 0 && entry.rfind("VEXELBRUSH_", 0) != 0)
        env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    env.push_back("HOME=" + home.string());
    env.push_back("SDL_AUDIODRIVER=dummy");  // the same audio set-up on every machine
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~App() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  void Signal(int signal) const { kill(pid_, signal); }

  // The exit code; -1 when it died of a signal or was still running after `limit` (then it is
  // killed).
  int Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + testtime::Stretched(limit);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string errors() const { return Slurp(errFile_); }
  std::string output() const { return Slurp(outFile_); }

 private:
  fs::path errFile_;
  fs::path outFile_;
  pid_t pid_ = -1;
};

// A run of the app to its end: the exit code (-1: killed after the time limit, or not
// started) and what it wrote to standard output and error.
struct Finished {
  int exitCode = -1;
  std::string err;
  std::string out;
};

inline Finished RunToEnd(const fs::path& home, std::vector<std::string> args,
                         const std::vector<std::string>& extraEnv = {},
                         std::chrono::milliseconds limit = 60s) {
  App app(home, std::move(args), extraEnv);
  Finished f;
  if (!app.started()) return f;
  f.exitCode = app.Wait(limit);
  f.err = app.errors();
  f.out = app.output();
  return f;
}

// True when the app made none of its folders under `home`.
inline bool NoAppFolders(const fs::path& home) {
  return !fs::exists(home / "config") && !fs::exists(home / "data") && !fs::exists(home / "cache");
}

// Waits for `file` to appear; false after `limit`.
inline bool WaitForFile(const fs::path& file, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + testtime::Stretched(limit);
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

}  // namespace process
