/*
 * Carries one SDL event at a time to the engine's input, making at most one engine::Input call for
 * it. Apply picks the case by event type, and for keys asks MapKey for the engine's name first.
 * Nothing is kept between events, so their order matters only to the Input that receives them.
 */
#include "backends/sdl_gl/SdlEventTranslator.h"

#include <SDL.h>

namespace backends {

using engine::Key;

Key SdlEventTranslator::MapKey(int code) {
  // Letters map by offset, so Key must list A to Z in sequence: SDLK_c is 2 past SDLK_a and gives
  // Key::A + 2. SDL keycodes for letters stay lower case with Shift held.
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  // The same offset rule holds from Num0. Keypad digits have keycodes of their own and end as
  // Unknown.
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  switch (code) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_EQUALS:
      return Key::Equals;
    case SDLK_MINUS:
      return Key::Minus;
    // Arrives only where the layout has an unshifted plus; on a US layout Shift with that key is
    // still SDLK_EQUALS.
    case SDLK_PLUS:
      return Key::Plus;
    case SDLK_KP_PLUS:
      return Key::KeypadPlus;
    case SDLK_KP_MINUS:
      return Key::KeypadMinus;
    default:
      return Key::Unknown;
  }
}

// True means keep running, not that the event was used: ignored events return true as well.
bool SdlEventTranslator::Apply(const SDL_Event& e, engine::Input& input,
                               glm::vec2 windowSize) const {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      return e.window.event != SDL_WINDOWEVENT_CLOSE;
    case SDL_MOUSEMOTION:
      input.PointerMoved({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const glm::vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT)
        input.PointerButton(down, at);
      else if (e.button.button == SDL_BUTTON_RIGHT)
        input.OtherButton(engine::MouseButton::Right, down, at);
      else if (e.button.button == SDL_BUTTON_MIDDLE)
        input.OtherButton(engine::MouseButton::Middle, down, at);
      else
        input.PointerMoved(at);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // Positive is away from the user, whatever the "natural scrolling" setting did to the axis.
      const float dy = e.wheel.preciseY;
      input.Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -dy : dy);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = MapKey(e.key.keysym.sym);
      // Only the key report is dropped; text the key types still comes as SDL_TEXTINPUT.
      if (key == Key::Unknown) return true;
      const Uint16 mod = e.key.keysym.mod;
      // Auto-repeat is not filtered, so a held key reports down repeatedly. Each KMOD mask covers
      // the left and right modifier.
      input.KeyChanged(key, e.type == SDL_KEYDOWN,
                       {(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0});
      return true;
    }
    case SDL_TEXTINPUT:
      input.TextTyped(e.text.text);
      return true;
    case SDL_DROPFILE:
      if (e.drop.file) {
        // Must precede the SDL_free, which ends the name's life.
        input.FileDropped(e.drop.file);
        SDL_free(e.drop.file);
      }
      return true;
    case SDL_DROPTEXT:  // dragged text is not taken, but its copy is ours to free
      SDL_free(e.drop.file);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      const engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                       : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                : engine::TouchPhase::Moved;
      // In an 800x600 window, a finger at (0.5, 0.25) lands at (400, 150).
      input.TouchChanged(static_cast<std::int64_t>(e.tfinger.fingerId), phase,
                         {e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y});
      return true;
    }
    default:
      return true;
  }
}

}  // namespace backends
