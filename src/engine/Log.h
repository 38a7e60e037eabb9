#pragma once
// Info and error lines for the whole app, through spdlog's default logger. main calls Init()
// once at start-up; every layer logs with Info/Error; tests hold a Capture to check what was
// reported, because a failure that only shows in the log is still a result we promise.
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::log {

enum class Level { Info, Error };

struct Line {
  Level level = Level::Info;
  std::string text;

  friend bool operator==(const Line&, const Line&) = default;
};

// Sends the default logger to stderr in colour with a short "[level] text" pattern. Safe to
// call more than once. Call it before any Capture exists: a Capture stays on the logger it
// joined.
void Init();

// Text from outside (file contents, settings keys and values, file names and paths, replies
// from servers) made safe for a terminal: C0 and C1 control characters, DEL and bytes that are
// not valid UTF-8 become \xNN (one per byte); valid UTF-8 text is kept as it is. Wrap every
// such argument of a log line in it, so that no file or server can move the cursor, retitle
// the terminal or forge log lines.
std::string Escaped(std::string_view text);

template <typename... Args>
void Info(spdlog::format_string_t<Args...> format, Args&&... args) {
  spdlog::info(format, std::forward<Args>(args)...);
}

template <typename... Args>
void Error(spdlog::format_string_t<Args...> format, Args&&... args) {
  spdlog::error(format, std::forward<Args>(args)...);
}

class CaptureSink;

// Test helper: while alive, records every info and error line sent to the default logger, in
// order. Lines still go to the other sinks too. Meant for one test thread at a time: it changes
// the logger's sink list, which spdlog does not guard.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<Line> lines() const;
  // True if some line contains `text` (at the given level, for the second form).
  bool Contains(std::string_view text) const;
  bool Contains(Level level, std::string_view text) const;

 private:
  std::shared_ptr<spdlog::logger> logger_;
  std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine::log
