#pragma once
// Input state of the current frame, filled by the back end (SDL events on the desktop, a
// script headless) between frames. Screen positions are window pixels from the top-left.
//
// Each frame shows at most one change of the pointer button and of each finger. A quick tap
// (a click shorter than a frame, a touch screen's tap) brings its press and its release in the
// same frame; readers that poll once a frame would then see the button already up and miss the
// press. So a second change that arrives in a frame where the button (or finger) already changed
// is held back, with every pointer (or that finger's) event after it, and replayed in order at
// the start of the next frame: frame N shows the press and a held button, frame N + 1 the
// release at its own position. A double tap within one frame trickles out over four frames.
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Key : std::uint16_t {
  Unknown = 0,
  Escape,
  Back,
  Return,
  Backspace,
  Delete,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  A = 'A',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0 = 0x100,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Equals,
  Minus,
  Plus,
  KeypadPlus,
  KeypadMinus,
};

struct KeyMods {
  bool ctrl = false, shift = false, alt = false;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  std::int64_t fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

struct KeyEvent {
  Key key;
  KeyMods mods;
};

class Input {
 public:
  // Axis units per window pixel of pointer movement ("Mouse X", "Mouse Y").
  static constexpr float kAxisPerPixel = 0.05f;

  // Pointer (mouse, or the first finger on a touch screen).
  glm::vec2 pointerPosition() const { return pointer_; }
  bool GetMouseButton() const { return held_; }
  bool GetMouseButtonDown() const { return down_; }
  bool GetMouseButtonUp() const { return up_; }
  // "Mouse X" (rightwards positive) or "Mouse Y" (upwards positive); 0 for other names.
  float GetAxis(std::string_view name) const;
  float wheel() const { return wheel_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }

  bool GetKeyDown(Key key) const;
  bool GetKey(Key key) const;
  const std::vector<KeyEvent>& keyEvents() const { return keyEvents_; }
  // Text typed this frame, UTF-8.
  const std::string& text() const { return text_; }
  // Paths of the files dropped onto the window this frame, in order (as the desktop gave them).
  const std::vector<std::string>& droppedFiles() const { return droppedFiles_; }

  // For the frame loop, which sleeps while nothing is live: any event came this frame.
  bool anyEvent() const { return fed_; }
  // Input that still acts frame by frame: the pointer button held (a drag, a stroke), a finger
  // down, or events held back for the next frame.
  bool live() const { return held_ || !touches_.empty() || !deferred_.empty(); }

  // --- Fed by the back end ---
  // Clears the per-frame flags (the held state and positions carry over), then replays the
  // events held back from the last frame.
  void BeginFrame();
  void PointerMoved(glm::vec2 position);
  void PointerButton(bool down, glm::vec2 position);
  void Wheel(float dy) {
    wheel_ += dy;
    fed_ = true;
  }
  void KeyChanged(Key key, bool down, KeyMods mods);
  void TextTyped(std::string_view utf8) {
    text_ += utf8;
    fed_ = true;
  }
  void FileDropped(std::string_view path) {
    droppedFiles_.emplace_back(path);
    fed_ = true;
  }
  // Any other event that the scene does not read (a window event): it counts for anyEvent.
  void NoteEvent() { fed_ = true; }
  void TouchChanged(std::int64_t fingerId, TouchPhase phase, glm::vec2 position);

 private:
  // A pointer or touch event held back to a later frame.
  struct Deferred {
    enum class Kind { Move, Button, Touch } kind;
    glm::vec2 position;
    bool down = false;          // Button
    std::int64_t fingerId = 0;  // Touch
    TouchPhase phase = TouchPhase::Began;
  };
  bool PointerDeferred() const;
  bool FingerDeferred(std::int64_t fingerId) const;

  glm::vec2 pointer_{-1.0f, -1.0f};
  glm::vec2 pointerAtFrameStart_{-1.0f, -1.0f};
  bool pointerKnown_ = false;
  bool held_ = false, down_ = false, up_ = false;
  bool fed_ = false;
  std::vector<Deferred> deferred_;  // in arrival order
  float wheel_ = 0.0f;
  std::vector<Touch> touches_;
  std::vector<Key> heldKeys_;
  std::vector<Key> downKeys_;
  std::vector<KeyEvent> keyEvents_;
  std::string text_;
  std::vector<std::string> droppedFiles_;
};

}  // namespace engine
