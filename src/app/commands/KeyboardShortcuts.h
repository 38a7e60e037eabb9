#pragma once
// The toolbar's keyboard shortcuts on the desktop: Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo,
// R rotate, P pencil, B bucket, I eyedropper, E eraser, C colour, + and - zoom. Each goes
// through the toolbar's own click handler, so a shortcut does exactly what its button does
// (advert gate and click sound included). Keys are ignored while a text field has the
// keyboard, while the welcome panel is up, and while a modal screen blocks the editor. It sits
// on the toolbar's object; the buttons' tooltips name the same keys.
#include "app/core/SceneElement.h"

namespace engine {
struct KeyEvent;
}

namespace app {

class MasterCanvas;

class KeyboardShortcuts : public SceneElement {
 public:
  using Handler = void (MasterCanvas::*)();

  MasterCanvas* toolbar = nullptr;  // filled in by the scene data

  // The toolbar handler that a key press stands for, or null for a key without a shortcut.
  static Handler HandlerFor(const engine::KeyEvent& event);

 protected:
  void OnUpdate() override;

 private:
  bool Blocked();
};

}  // namespace app
