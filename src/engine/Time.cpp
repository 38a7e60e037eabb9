#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Time::Advance(double secondsSinceStart) {
  delta_ = frames_ == 0 ? 0.0f : static_cast<float>(secondsSinceStart - now_);
  now_ = secondsSinceStart;
  time_ = static_cast<float>(now_);
  ++frames_;
}

TimerId Timers::After(float now, float delay, std::function<void()> fn) {
  timers_.push_back({next_, now + delay, 0.0f, std::move(fn)});
  return next_++;
}

TimerId Timers::Every(float now, float delay, float interval, std::function<void()> fn) {
  timers_.push_back({next_, now + delay, std::max(interval, 1e-6f), std::move(fn)});
  return next_++;
}

void Timers::Cancel(TimerId id) {
  std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

bool Timers::Pending(TimerId id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

void Timers::Fire(float now) {
  // Collect what is due first: callbacks may add or cancel timers.
  std::vector<TimerId> due;
  for (const Timer& t : timers_)
    if (t.due <= now) due.push_back(t.id);
  std::sort(due.begin(), due.end(), [this](TimerId a, TimerId b) {
    auto find = [this](TimerId id) {
      return std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    };
    return find(a)->due < find(b)->due;
  });
  for (TimerId id : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) continue;  // cancelled by an earlier callback
    std::function<void()> fn = it->fn;
    if (it->interval > 0.0f) {
      while (it->due <= now) it->due += it->interval;
    } else {
      timers_.erase(it);
    }
    fn();
  }
}

}  // namespace engine
