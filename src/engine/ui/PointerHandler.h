#pragma once
// The pointer-event interface. Any component can implement PointerHandler (next to deriving
// from engine::Component) to receive presses, drags, releases, clicks and hover from the
// EventSystem; Button, InputField and the app's custom widgets (a colour area, a hue bar) do.
//
// Routing: the pointer is cast against the widgets (EventSystem::RaycastAll); the event goes
// to the nearest enabled handler on the hit object or its ancestors, trying hits from the top
// down until one has a handler (a Stop hit without one ends the search: it blocks the pointer).
//   OnPointerEnter / OnPointerExit  when that handler starts / stops being under the pointer;
//   OnPointerDown                   the button goes down over it (it becomes the press target);
//   OnDrag                          every frame the pointer moves while the button is held,
//                                   sent to the press target wherever the pointer is;
//   OnPointerUp                     the button goes up, sent to the press target;
//   OnPointerClick                  after OnPointerUp, when the release is over the same
//                                   handler as the press.
// Positions are window pixels from the top-left (Input's space); convert with
// RectTransform::ScreenToNormalized or ScreenToLocal.
#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
  glm::vec2 position{0.0f};           // window pixels, now
  glm::vec2 delta{0.0f};              // window pixels moved since the last frame
  glm::vec2 pressPosition{0.0f};      // window pixels, where the button went down
  GameObject* hitObject = nullptr;    // top-most object under the pointer, or null
  GameObject* pressObject = nullptr;  // the press target's object while pressed, or null
  bool dragging = false;              // the pointer has moved since the press
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

// Implemented by widgets that bring their graphics up to date just before they are drawn
// (a button's colour tint, a text field's visible text and caret). The EventSystem calls it
// once per frame for each active, enabled component on an object it is about to draw.
class PreDrawHandler {
 public:
  virtual ~PreDrawHandler() = default;
  virtual void OnPreDraw() = 0;
};

}  // namespace engine::ui
