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

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0 when the bytes there are not one
// (a stray continuation byte, a truncated sequence, an overlong form, a surrogate, or a code
// point past U+10FFFF).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // overlong
    if (lead == 0xed) high = 0x9f;  // surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;   // overlong
    if (lead == 0xf4) high = 0x8f;  // past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xbf) return 0;
  return length;
}

}  // namespace

std::string Escaped(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  const auto escape = [&](unsigned char b) {
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 0xf];
  };
  std::size_t at = 0;
  while (at < text.size()) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 0x20 || b == 0x7f) {
      escape(b);
      ++at;
    } else if (b < 0x80) {
      out += static_cast<char>(b);
      ++at;
    } else if (const std::size_t length = Utf8Length(text, at); length == 0) {
      escape(b);
      ++at;
    } else {
      // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
      const bool c1 = b == 0xc2 && static_cast<unsigned char>(text[at + 1]) <= 0x9f;
      for (std::size_t k = 0; k < length; ++k) {
        if (c1)
          escape(static_cast<unsigned char>(text[at + k]));
        else
          out += text[at + k];
      }
      at += length;
    }
  }
  return out;
}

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
