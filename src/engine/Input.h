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
//
// Fingers and the pointer: where the platform makes no mouse events of fingers (the SDL back
// end tells SDL not to), `fingerDrivesPointer` makes the first finger of a touch the pointer
// here, so that one-finger taps and strokes reach the tools as clicks and drags do. Its press
// waits until the finger has moved kTouchSlop pixels, has been held kTouchHold seconds, or
// lifts (a tap: the press and the release, at the finger's place); a second finger that lands
// before that leaves no press at all, and one that lands later ends the press with a release
// where the pointer is. Either way the pointer stays put until every finger has lifted: two
// fingers are the view's pan and pinch, never a stroke.
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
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

// The buttons besides the primary one (the primary one is the pointer button above all).
enum class MouseButton { Right, Middle };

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
  // The right and middle buttons: held, and pressed this frame. Only drags read them (the
  // view's pan), so a press and a release within one frame are not held back as the primary
  // button's are.
  bool GetMouseButton(MouseButton b) const { return other_[Index(b)].held; }
  bool GetMouseButtonDown(MouseButton b) const { return other_[Index(b)].down; }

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
  // Input that still acts frame by frame: a pointer button held (a drag, a stroke), a finger
  // down, or events held back for the next frame.
  bool live() const {
    return held_ || other_[0].held || other_[1].held || !touches_.empty() || !deferred_.empty();
  }

  // --- Fed by the back end ---
  // Clears the per-frame flags (the held state and positions carry over), then replays the
  // events held back from the last frame. `now` (seconds, any origin) times a finger's press.
  void BeginFrame(double now = 0.0);
  // See above; off by default (a platform that makes mouse events of fingers itself).
  bool fingerDrivesPointer = false;
  static constexpr float kTouchSlop = 10.0f;
  static constexpr double kTouchHold = 0.12;
  void PointerMoved(glm::vec2 position);
  void PointerButton(bool down, glm::vec2 position);
  void OtherButton(MouseButton b, bool down, glm::vec2 position);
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
  struct OtherButtonState {
    bool held = false, down = false;
  };
  static std::size_t Index(MouseButton b) { return b == MouseButton::Right ? 0 : 1; }
  OtherButtonState other_[2];
  bool PointerDeferred() const;
  void FingerPointer(std::int64_t fingerId, TouchPhase phase, glm::vec2 position);
  void PressForFinger();
  // The finger that drives the pointer, while one does; its press held back, where it landed
  // and when; and whether a second finger came since the screen was last free of fingers.
  struct FingerPress {
    std::int64_t fingerId = 0;
    bool pending = true;
    glm::vec2 at{0.0f};
    double since = 0.0;
  };
  std::optional<FingerPress> pointerFinger_;
  bool fingersGesture_ = false;
  double now_ = 0.0;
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
