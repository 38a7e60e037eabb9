#include "app/commands/KeyboardShortcuts.h"

#include "app/core/Scene.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"

namespace app {

KeyboardShortcuts::Handler KeyboardShortcuts::HandlerFor(const engine::KeyEvent& e) {
  const CommandInfo* command = Commands::ForKey(e);
  return command ? command->handler : nullptr;
}

bool KeyboardShortcuts::Blocked() {
  if (!toolbar) return true;
  // Letters typed into a field are text, not commands.
  if (auto* events = engine::ui::EventSystem::Of(world()); events && events->isTextInputActive())
    return true;
  if (toolbar->welcomePanel && toolbar->welcomePanel->activeInHierarchy()) return true;
  return !scene().screens().empty();
}

void KeyboardShortcuts::OnUpdate() {
  const auto& events = world().input().keyEvents();
  if (events.empty() || Blocked()) return;
  for (const engine::KeyEvent& e : events) {
    if (Handler h = HandlerFor(e)) (toolbar->*h)();
    // A key that opened a screen puts the rest of this frame's keys out of reach too.
    if (Blocked()) return;
  }
}

}  // namespace app
