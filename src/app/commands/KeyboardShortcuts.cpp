#include "app/commands/KeyboardShortcuts.h"

#include "app/core/Scene.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"

namespace app {

const CommandInfo* KeyboardShortcuts::CommandFor(const engine::KeyEvent& e) {
  return Commands::ForKey(e);
}

bool KeyboardShortcuts::Blocked() {
  if (!context) return true;
  // Letters typed into a field are text, not commands.
  if (auto* events = engine::ui::EventSystem::Of(world()); events && events->isTextInputActive())
    return true;
  if (welcomePanel && welcomePanel->activeInHierarchy()) return true;
  return !scene().screens().empty();
}

void KeyboardShortcuts::OnUpdate() {
  const auto& events = world().input().keyEvents();
  if (events.empty() || Blocked()) return;
  for (const engine::KeyEvent& e : events) {
    if (const CommandInfo* command = CommandFor(e)) Commands::Run(*command, *context);
    // A key that opened a screen puts the rest of this frame's keys out of reach too.
    if (Blocked()) return;
  }
}

}  // namespace app
