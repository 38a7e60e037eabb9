#include "engine/Input.h"

#include <algorithm>
#include <glm/geometric.hpp>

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

void Input::BeginFrame(double now) {
  now_ = now;
  down_ = up_ = fed_ = false;
  for (OtherButtonState& b : other_) b.down = false;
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
  if (touches_.empty()) fingersGesture_ = false;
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
  // A finger held still long enough presses where it is.
  if (pointerFinger_ && pointerFinger_->pending && now_ - pointerFinger_->since >= kTouchHold)
    PressForFinger();
}

void Input::PressForFinger() {
  pointerFinger_->pending = false;
  PointerButton(true, pointerFinger_->at);
}

void Input::FingerPointer(std::int64_t fingerId, TouchPhase phase, glm::vec2 position) {
  if (!fingerDrivesPointer) return;
  const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
  if (phase == TouchPhase::Began) {
    if (touches_.size() == 1 && !fingersGesture_) {
      pointerFinger_ = FingerPress{fingerId, true, position, now_};
      return;
    }
    // A second finger: whatever the first one pressed is released where the pointer is.
    if (pointerFinger_ && !pointerFinger_->pending) PointerButton(false, pointer_);
    pointerFinger_.reset();
    fingersGesture_ = true;
    return;
  }
  if (!pointerFinger_ || pointerFinger_->fingerId != fingerId) return;
  if (ends) {
    if (pointerFinger_->pending) PressForFinger();  // a tap
    PointerButton(false, position);
    pointerFinger_.reset();
    return;
  }
  if (pointerFinger_->pending) {
    if (glm::length(position - pointerFinger_->at) < kTouchSlop) return;
    PressForFinger();
  }
  // The press shows in a frame of its own at the place it landed; the way from there follows.
  if (down_ && !PointerDeferred())
    deferred_.push_back({Deferred::Kind::Move, position});
  else
    PointerMoved(position);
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

void Input::OtherButton(MouseButton b, bool down, glm::vec2 position) {
  PointerMoved(position);
  OtherButtonState& state = other_[Index(b)];
  if (down && !state.held) state.down = true;
  state.held = down;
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
    // The pointer need not wait with the touch: a tap shorter than a frame presses in this one.
    if (ends && !FingerDeferred(fingerId)) FingerPointer(fingerId, phase, position);
    deferred_.push_back({Deferred::Kind::Touch, position, false, fingerId, phase});
    return;
  }
  if (it == touches_.end()) {
    if (phase != TouchPhase::Began) return;  // a finger we never saw start
    touches_.push_back({fingerId, position, {0.0f, 0.0f}, TouchPhase::Began});
    FingerPointer(fingerId, phase, position);
    return;
  }
  it->deltaPosition += position - it->position;
  it->position = position;
  // A touch that began this frame stays Began until the next frame (its end waits, above).
  if (it->phase != TouchPhase::Began) it->phase = phase;
  FingerPointer(fingerId, phase, position);
}

}  // namespace engine
