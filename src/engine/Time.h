#pragma once
// The frame clock, and timers that the World fires once per frame after the tasks resume.
// The back end feeds the clock (real time on the desktop, a fixed step headless).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class Time {
 public:
  // Seconds since the app started, as of the current frame.
  float time() const { return time_; }
  float deltaTime() const { return delta_; }
  std::uint64_t frameCount() const { return frames_; }
  // Called by the frame loop at the start of each frame.
  void Advance(double secondsSinceStart);

 private:
  double now_ = 0.0;
  float time_ = 0.0f;
  float delta_ = 0.0f;
  std::uint64_t frames_ = 0;
};

using TimerId = std::uint64_t;

class Timers {
 public:
  // Runs `fn` once, `delay` seconds from `now`.
  TimerId After(float now, float delay, std::function<void()> fn);
  // Runs `fn` first `delay` seconds from `now`, then every `interval` seconds.
  TimerId Every(float now, float delay, float interval, std::function<void()> fn);
  void Cancel(TimerId id);
  bool Pending(TimerId id) const;
  // Fires every timer due at `now`, in due order; a repeating timer fires at most once a frame.
  void Fire(float now);
  std::size_t size() const { return timers_.size(); }
  // When the earliest timer is due (clock seconds), or nothing when none is pending; the frame
  // loop sleeps no longer than this while idle.
  std::optional<float> NextDue() const;

 private:
  struct Timer {
    TimerId id;
    float due;
    float interval;  // 0 for one-shot
    std::function<void()> fn;
  };
  std::vector<Timer> timers_;
  TimerId next_ = 1;
};

}  // namespace engine
