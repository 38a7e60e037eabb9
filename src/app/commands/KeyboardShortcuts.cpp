#include "app/commands/KeyboardShortcuts.h"

#include "app/screens/toolbar/MasterCanvas.h"
#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"

namespace app {

using engine::Key;

KeyboardShortcuts::Handler KeyboardShortcuts::HandlerFor(const engine::KeyEvent& e) {
  if (e.mods.alt) return nullptr;  // Alt combinations belong to the desktop
  if (e.mods.ctrl) {
    if (e.key == Key::Z)
      return e.mods.shift ? &MasterCanvas::ClickButtonRedo : &MasterCanvas::ClickButtonUndo;
    if (e.key == Key::Y && !e.mods.shift) return &MasterCanvas::ClickButtonRedo;
    return nullptr;
  }
  switch (e.key) {
    case Key::R:
      return &MasterCanvas::ClickButtonRotate;
    case Key::P:
      return &MasterCanvas::ClickButtonPencil;
    case Key::B:
      return &MasterCanvas::ClickButtonBucket;
    case Key::I:
      return &MasterCanvas::ClickButtonDropper;
    case Key::E:
      return &MasterCanvas::ClickButtonEraser;
    case Key::C:
      return &MasterCanvas::ClickButtonColor;
    // '+' is Shift+'=' on most layouts, so both count.
    case Key::Plus:
    case Key::Equals:
    case Key::KeypadPlus:
      return &MasterCanvas::ClickButtonZoomIn;
    case Key::Minus:
    case Key::KeypadMinus:
      return &MasterCanvas::ClickButtonZoomOut;
    default:
      return nullptr;
  }
}

bool KeyboardShortcuts::Blocked() {
  if (!toolbar) return true;
  // Letters typed into a field are text, not commands.
  if (auto* events = engine::ui::EventSystem::Of(world()); events && events->isTextInputActive())
    return true;
  if (toolbar->welcomePanel && toolbar->welcomePanel->activeInHierarchy()) return true;
  // The buttons are out of reach under a modal screen's backdrop; so are their keys.
  const RootController* root = scene().controller;
  return root && !root->AllowAction();
}

void KeyboardShortcuts::OnUpdate() {
  const auto& events = world().input().keyEvents();
  if (events.empty() || Blocked()) return;
  for (const engine::KeyEvent& e : events)
    if (Handler h = HandlerFor(e)) (toolbar->*h)();
}

}  // namespace app
