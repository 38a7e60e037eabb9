#include "platform/desktop/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

extern char** environ;

namespace platform {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

bool IsExecutableFile(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<fs::path> FindProgram(std::string_view program, const EnvLookup& env) {
  if (program.empty() || program.find('/') != std::string_view::npos) return std::nullopt;
  const std::optional<std::string> path = env("PATH");
  if (!path) return std::nullopt;
  std::size_t start = 0;
  while (start <= path->size()) {
    std::size_t end = path->find(':', start);
    if (end == std::string::npos) end = path->size();
    const std::string folder = path->substr(start, end - start);
    // A relative entry would make the program depend on the current folder: not taken.
    if (!folder.empty() && folder[0] == '/') {
      const fs::path candidate = fs::path(folder) / program;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

engine::Status ChildProcess::Start(const fs::path& program, const std::vector<std::string>& argv,
                                   Output output, OnDestroy onDestroy,
                                   std::unique_ptr<ChildProcess>& out) {
  const auto fail = [&](const std::string& step, int error) {
    return engine::Status::Io("cannot start " + program.string() + ": " + step + ": " +
                              ErrnoText(error));
  };
  int pipeFds[2] = {-1, -1};
  if (output == Output::Capture && ::pipe2(pipeFds, O_CLOEXEC) != 0) return fail("pipe", errno);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output == Output::Capture)
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  // The child starts with every signal at its default and none blocked, whatever the app set
  // for itself (its quit handlers, an ignored SIGPIPE).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> store = argv;
  if (store.empty()) store.push_back(program.filename().string());
  std::vector<char*> args;
  for (std::string& a : store) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (output == Output::Capture) ::close(pipeFds[1]);
  if (rc != 0) {
    if (output == Output::Capture) ::close(pipeFds[0]);
    return fail("spawn", rc);
  }
  std::unique_ptr<ChildProcess> child(new ChildProcess());
  child->pid_ = pid;
  child->onDestroy_ = onDestroy;
  if (output == Output::Capture) {
    child->outFd_ = pipeFds[0];
    ::fcntl(child->outFd_, F_SETFL, ::fcntl(child->outFd_, F_GETFL) | O_NONBLOCK);
  }
  out = std::move(child);
  return engine::Status::Ok();
}

void ChildProcess::ReadOutput() {
  char buffer[4096];
  while (outFd_ >= 0) {
    const ssize_t n = ::read(outFd_, buffer, sizeof buffer);
    if (n > 0) {
      const std::size_t room = kMaxOutputBytes - output_.size();
      output_.append(buffer, std::min(room, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // End of file (every writer closed it) or an error: nothing more will come.
    ::close(outFd_);
    outFd_ = -1;
  }
}

bool ChildProcess::Poll() {
  if (finished_) return true;
  ReadOutput();
  if (!exited_) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else if (r < 0 && errno != EINTR) {
      exited_ = true;  // not ours to wait for any more (ECHILD)
    }
  }
  // A grandchild may still hold the pipe after the child is gone; its output is not awaited.
  if (exited_ && outFd_ >= 0) {
    ReadOutput();
    if (outFd_ >= 0) {
      ::close(outFd_);
      outFd_ = -1;
    }
  }
  finished_ = exited_;
  return finished_;
}

ChildProcess::~ChildProcess() {
  if (outFd_ >= 0) ::close(outFd_);
  if (exited_ || pid_ <= 0) return;
  if (onDestroy_ == OnDestroy::Kill) {
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  } else {
    // Reaped if it is done; otherwise it runs on and the system reaps it after we exit.
    ::waitpid(pid_, nullptr, WNOHANG);
  }
}

}  // namespace platform
