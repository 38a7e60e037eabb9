#pragma once
// Turns SDL events into engine::Input calls; SdlGlBackend::PollEvents feeds it every event.
// Kept apart from the window so tests can hand it made-up events.
//
// Touch and pointer: SDL is told to make no mouse events of fingers (SDL_HINT_TOUCH_MOUSE_EVENTS)
// and no touches of the mouse (SDL_HINT_MOUSE_TOUCH_EVENTS). Every finger is reported as a
// touch alone, and the engine's input makes the pointer of the first one itself
// (Input::fingerDrivesPointer, set by the back end), so a tap is never also a click. Touch
// events that SDL made from the mouse (touchId SDL_MOUSE_TOUCHID) are dropped in case a
// platform synthesises them anyway, so nothing is counted twice. The right and middle buttons
// go to Input::OtherButton; other buttons only move the pointer.
//
// Positions: mouse events are already window pixels from the top-left; finger events are
// normalised 0..1 over the window and are scaled by the window size in window pixels.
//
// A file dropped onto the window (SDL_DROPFILE) becomes Input::FileDropped; the translator
// frees the event's file name, as SDL asks of whoever handles the event, so a made-up drop
// event must carry a name from SDL_strdup.
#include <glm/vec2.hpp>

#include "engine/Input.h"

union SDL_Event;

namespace backends {

class SdlEventTranslator {
 public:
  // False when the event asks the app to quit (window closed). `windowSize` is in window
  // pixels, for finger positions.
  bool Apply(const SDL_Event& event, engine::Input& input, glm::vec2 windowSize) const;
  // Key::Unknown for keys the engine does not name.
  static engine::Key MapKey(int sdlKeycode);
};

}  // namespace backends
