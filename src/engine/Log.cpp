#include "engine/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <mutex>

namespace engine::log {

// The sink behind Capture: keeps the bare message text, without the pattern, so tests compare
// what the code said rather than how it was decorated.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<Line> Snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (msg.level < spdlog::level::info || msg.level == spdlog::level::off) return;
    const Level level = msg.level >= spdlog::level::err ? Level::Error : Level::Info;
    lines_.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<Line> lines_;
};

void Init() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto logger = std::make_shared<spdlog::logger>(
        "vexelbrush", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_pattern("[%l] %v");
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::err);
    spdlog::set_default_logger(std::move(logger));
  });
}

Capture::Capture() : logger_(spdlog::default_logger()), sink_(std::make_shared<CaptureSink>()) {
  logger_->sinks().push_back(sink_);
}

Capture::~Capture() {
  auto& sinks = logger_->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<Line> Capture::lines() const { return sink_->Snapshot(); }

bool Capture::Contains(std::string_view text) const {
  const auto all = lines();
  return std::any_of(all.begin(), all.end(),
                     [&](const Line& line) { return line.text.find(text) != std::string::npos; });
}

bool Capture::Contains(Level level, std::string_view text) const {
  const auto all = lines();
  return std::any_of(all.begin(), all.end(), [&](const Line& line) {
    return line.level == level && line.text.find(text) != std::string::npos;
  });
}

}  // namespace engine::log
