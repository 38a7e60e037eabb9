#pragma once
// A list of listeners that a widget raises (Button::onClick, InputField::onValueChanged).
// Listeners run synchronously, in the order added. A listener may add or remove listeners, or
// raise the same event again, while it runs: Invoke calls a snapshot of the list, so changes
// take effect from the next Invoke. Copying a widget does not copy its listeners (they were
// added by code for that one object and usually capture it), so a copied event starts empty.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  // Returns an id for RemoveListener.
  ListenerId AddListener(Listener listener) {
    listeners_.push_back({next_, std::move(listener)});
    return next_++;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  ListenerId next_ = 1;
};

}  // namespace engine::ui
