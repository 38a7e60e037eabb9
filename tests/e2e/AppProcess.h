#pragma once
// Starts the real app (or any program) as a child process with none of the user's folders in
// its environment, and waits for it with a time limit. The end-to-end tests drive the app through
// it.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/TimeFactor.h"

extern char** environ;

namespace e2e {

class AppProcess {
 public:
  // Starts `program` with `args`. Its environment is the test's, less HOME and every XDG_
  // variable (they name the user's own folders), with `extraEnv` ("KEY=VALUE") in place of
  // any inherited variable of the same name.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto key = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e, name = key(entry);
      bool replaced = name == "HOME" || name.starts_with("XDG_");
      for (const std::string& extra : extraEnv) replaced = replaced || key(extra) == name;
      if (!replaced) envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    return posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0;
  }

  // Waits for the exit; kills the process after `limit`. The exit code, or -1 if killed.
  int Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + testtime::Stretched(limit);
    while (!Reaped()) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

  // Whether the process still runs. One that has ended is reaped here and its status kept for
  // Wait, so its id is never waited on or killed again (it may be another process's by then).
  bool Running() { return pid_ > 0 && !Reaped(); }

  ~AppProcess() {
    if (pid_ > 0 && !Reaped()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  // True once the child has ended (reaping it the first time).
  bool Reaped() {
    if (reaped_ || pid_ <= 0) return true;
    const pid_t r = waitpid(pid_, &status_, WNOHANG);
    if (r == pid_ || (r < 0 && errno == ECHILD)) reaped_ = true;
    return reaped_;
  }

  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// Runs a command to completion (for xdotool and friends); its exit code.
inline int RunCommand(const std::vector<std::string>& argv) {
  AppProcess p;
  std::string program = argv.front();
  if (program.find('/') == std::string::npos) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
      if (std::filesystem::exists(std::string(dir) + program)) {
        program = std::string(dir) + program;
        break;
      }
  }
  if (!p.Start(program, std::vector<std::string>(argv.begin() + 1, argv.end()))) return -1;
  return p.Wait(std::chrono::seconds(30));
}

}  // namespace e2e
