#pragma once
// The toolbar's keyboard shortcuts on the desktop, as the command table (Commands.h) lists
// them. Each goes through the toolbar's own click handler, so a shortcut does exactly what its
// button does (advert gate and click sound included). Keys are ignored while a text field has
// the keyboard, while the welcome panel is up, and while any screen covers the editor (the
// scene's screen stack is not empty): the buttons are out of reach then, and so are their
// keys. It sits on the toolbar's object.
#include "app/commands/Commands.h"
#include "app/core/SceneElement.h"

namespace engine {
struct KeyEvent;
}

namespace app {

class MasterCanvas;

class KeyboardShortcuts : public SceneElement {
 public:
  using Handler = CommandInfo::Handler;

  MasterCanvas* toolbar = nullptr;  // filled in by the scene data

  // The toolbar handler that a key press stands for, or null for a key without a shortcut.
  static Handler HandlerFor(const engine::KeyEvent& event);

 protected:
  void OnUpdate() override;

 private:
  bool Blocked();
};

}  // namespace app
