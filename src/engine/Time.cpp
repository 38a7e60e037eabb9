#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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

std::optional<float> Timers::NextDue() const {
  std::optional<float> next;
  for (const Timer& t : timers_)
    if (!next || t.due < *next) next = t.due;
  return next;
}

void Timers::Fire(float now) {
  // Collect what is due first: callbacks may add or cancel timers, and one added now waits
  // for the next call. Ties fire in the order the timers were made (timers_ keeps it).
  std::vector<std::pair<float, TimerId>> due;
  for (const Timer& t : timers_)
    if (t.due <= now) due.push_back({t.due, t.id});
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : due) {
    // A named copy, not a structured binding: clang 14 cannot capture a binding in a lambda.
    const TimerId id = entry.second;
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) continue;  // cancelled by an earlier callback
    std::function<void()> fn = it->fn;
    if (it->interval > 0.0f) {
      // Skip missed beats in one step: stepping a tiny interval beat by beat is slow, and
      // endless once the float clock is too coarse for the interval to move it.
      const float missed = std::floor((now - it->due) / it->interval);
      it->due += (missed + 1.0f) * it->interval;
      if (!(it->due > now)) it->due = std::nextafter(now, std::numeric_limits<float>::infinity());
    } else {
      timers_.erase(it);
    }
    fn();
  }
}

}  // namespace engine
