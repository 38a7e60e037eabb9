#include "engine/Input.h"

#include <algorithm>

namespace engine {

float Input::GetAxis(std::string_view name) const {
  if (!pointerKnown_) return 0.0f;
  const glm::vec2 d = pointer_ - pointerAtFrameStart_;
  if (name == "Mouse X") return d.x * kAxisPerPixel;
  if (name == "Mouse Y") return -d.y * kAxisPerPixel;  // screen y grows downwards
  return 0.0f;
}

bool Input::GetKeyDown(Key key) const {
  return std::find(downKeys_.begin(), downKeys_.end(), key) != downKeys_.end();
}
bool Input::GetKey(Key key) const {
  return std::find(heldKeys_.begin(), heldKeys_.end(), key) != heldKeys_.end();
}

void Input::BeginFrame() {
  down_ = up_ = fed_ = false;
  wheel_ = 0.0f;
  pointerAtFrameStart_ = pointer_;
  downKeys_.clear();
  keyEvents_.clear();
  text_.clear();
  droppedFiles_.clear();
  // Ended touches go; the others are still until they move again.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0.0f, 0.0f};
  }
  // Fed again as if they had just arrived: the first change of each source goes through,
  // and whatever follows a second one waits for the next frame again.
  std::vector<Deferred> replay = std::move(deferred_);
  deferred_.clear();
  for (const Deferred& e : replay) {
    switch (e.kind) {
      case Deferred::Kind::Move:
        PointerMoved(e.position);
        break;
      case Deferred::Kind::Button:
        PointerButton(e.down, e.position);
        break;
      case Deferred::Kind::Touch:
        TouchChanged(e.fingerId, e.phase, e.position);
        break;
    }
  }
}

bool Input::PointerDeferred() const {
  return std::any_of(deferred_.begin(), deferred_.end(),
                     [](const Deferred& e) { return e.kind != Deferred::Kind::Touch; });
}

bool Input::FingerDeferred(std::int64_t fingerId) const {
  return std::any_of(deferred_.begin(), deferred_.end(), [&](const Deferred& e) {
    return e.kind == Deferred::Kind::Touch && e.fingerId == fingerId;
  });
}

void Input::PointerMoved(glm::vec2 position) {
  fed_ = true;
  // Behind a held-back change, so the frame keeps the pointer where that change found it.
  if (PointerDeferred()) {
    deferred_.push_back({Deferred::Kind::Move, position});
    return;
  }
  if (!pointerKnown_) pointerAtFrameStart_ = position;
  pointerKnown_ = true;
  pointer_ = position;
}

void Input::PointerButton(bool down, glm::vec2 position) {
  fed_ = true;
  const bool changes = down != held_;
  if (PointerDeferred() || (changes && (down_ || up_))) {
    deferred_.push_back({Deferred::Kind::Button, position, down});
    return;
  }
  PointerMoved(position);
  if (!changes) return;
  (down ? down_ : up_) = true;
  held_ = down;
}

void Input::KeyChanged(Key key, bool down, KeyMods mods) {
  fed_ = true;
  const bool wasHeld = GetKey(key);
  if (down) {
    if (!wasHeld) heldKeys_.push_back(key);
    downKeys_.push_back(key);  // key repeats count as presses, as text fields expect
    keyEvents_.push_back({key, mods});
  } else {
    std::erase(heldKeys_, key);
  }
}

void Input::TouchChanged(std::int64_t fingerId, TouchPhase phase, glm::vec2 position) {
  fed_ = true;
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == fingerId; });
  const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
  // A touch that began this frame ends in the next one; one that ended this frame (its id
  // used again at once) begins anew in the next one.
  const bool secondChange =
      it != touches_.end() && ((it->phase == TouchPhase::Began && ends) ||
                               it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
  if (FingerDeferred(fingerId) || secondChange) {
    deferred_.push_back({Deferred::Kind::Touch, position, false, fingerId, phase});
    return;
  }
  if (it == touches_.end()) {
    if (phase != TouchPhase::Began) return;  // a finger we never saw start
    touches_.push_back({fingerId, position, {0.0f, 0.0f}, TouchPhase::Began});
    return;
  }
  it->deltaPosition += position - it->position;
  it->position = position;
  // A touch that began this frame stays Began until the next frame (its end waits, above).
  if (it->phase != TouchPhase::Began) it->phase = phase;
}

}  // namespace engine
