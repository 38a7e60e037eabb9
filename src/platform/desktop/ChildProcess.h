#pragma once
// A desktop helper program run as a child process, the way the desktop services hand work to
// the desktop (the file chooser of DesktopGallery, xdg-email and xdg-open of DesktopShare):
// started by posix_spawn with an argument vector, never through a shell, so no file name or
// text can become a command; its standard input is /dev/null; its standard output is either
// left to the app's or caught through a pipe. Nothing here blocks: the frame loop polls.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Status.h"
#include "platform/Paths.h"

namespace platform {

// The first executable regular file named `program` in the folders of $PATH (as `env` has it;
// empty and relative entries are skipped); nullopt when there is none.
std::optional<std::filesystem::path> FindProgram(std::string_view program, const EnvLookup& env);

class ChildProcess {
 public:
  enum class Output { Inherit, Capture };
  // What happens to a child still running when its ChildProcess goes.
  enum class OnDestroy { Kill, LetRun };

  // Starts `program` with `argv` (argv[0] is the name it is given) and the app's environment.
  // Fails with the system's reason when it cannot be started.
  static engine::Status Start(const std::filesystem::path& program,
                              const std::vector<std::string>& argv, Output output,
                              OnDestroy onDestroy, std::unique_ptr<ChildProcess>& out);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads what the child has written so far and checks, without waiting, whether it has ended.
  // True once it has ended and (when captured) its output has been read to the end.
  bool Poll();
  bool finished() const { return finished_; }
  // The exit code once finished; -1 when a signal ended it.
  int exitCode() const { return exitCode_; }
  // The captured standard output, at most kMaxOutputBytes of it (the rest is read and dropped).
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }

  static constexpr std::size_t kMaxOutputBytes = 64 * 1024;

 private:
  ChildProcess() = default;
  void ReadOutput();

  pid_t pid_ = -1;
  int outFd_ = -1;
  bool exited_ = false, finished_ = false;
  int exitCode_ = -1;
  OnDestroy onDestroy_ = OnDestroy::Kill;
  std::string output_;
};

}  // namespace platform
