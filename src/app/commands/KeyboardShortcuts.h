#pragma once
// The toolbar's keyboard shortcuts on the desktop, as the command table (Commands.h) lists
// them. Each runs its command through Commands::Run in the toolbar's context, so a shortcut
// does exactly what its button does (advert gate and click sound included). Keys are ignored
// while a text field has the keyboard, while the welcome panel is up, and while any screen
// covers the editor (the scene's screen stack is not empty): the buttons are out of reach
// then, and so are their keys. It sits on the toolbar's object.
#include "app/commands/Commands.h"
#include "app/core/SceneElement.h"

namespace engine {
class GameObject;
struct KeyEvent;
}  // namespace engine

namespace app {

class KeyboardShortcuts : public SceneElement {
 public:
  // Filled in by the scene data: the toolbar's context, and the welcome panel that keeps the
  // keys from the editor while it is up.
  CommandContext* context = nullptr;
  const engine::GameObject* welcomePanel = nullptr;

  // The command that a key press stands for, or null for a key without a shortcut.
  static const CommandInfo* CommandFor(const engine::KeyEvent& event);

 protected:
  void OnUpdate() override;

 private:
  bool Blocked();
};

}  // namespace app
