#pragma once
// Which of the screens that cover the editor are open, in the order they were opened (the
// last one on top). A covering screen is a whole-window screen or dialog with a backdrop:
// the colour options, palette and picker, the body-parts viewer, and the screens and dialogs
// to come. Every show and hide of such a screen goes through Open and Close, so this is the
// one place that knows; from it follow the keyboard shortcuts and the wheel (they do nothing
// to the editor while anything is open) and the UI map's list of open screens.
//
// The stack is also the order on screen: a screen's canvas sort order is its rank (dialogs
// above screens, an interstitial above all), and within a rank the screen opened last is
// drawn on top and takes the pointer first, however the screens were created. So a message
// that opens while another screen of its rank is up is never hidden under it.
//
// The scene root owns it (Scene::screens()). RootController::AllowAction is not derived from
// it: the tools keep their own gate of three named screens.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

class ScreenStack {
 public:
  // Shows `screen` (its own active flag) and puts it on top of its rank (and raises its
  // canvas there); opening an open screen moves it to the top of its rank.
  void Open(engine::GameObject& screen);
  // Hides `screen` and takes it off the stack, wherever it is; closing a closed one only hides.
  void Close(engine::GameObject& screen);

  bool empty() const { return open_.empty(); }
  bool IsOpen(const engine::GameObject& screen) const;
  // The open screen drawn on top, or null.
  engine::GameObject* Top() const { return open_.empty() ? nullptr : open_.back(); }
  // Bottom to top, as drawn.
  const std::vector<engine::GameObject*>& open() const { return open_; }

  // A screen's name from the screen table (ScreenTable.h), given by the editor's build; the UI
  // map lists an open screen by it. A screen without one goes by its object's name.
  void SetName(const engine::GameObject& screen, std::string_view name);
  std::string NameOf(const engine::GameObject& screen) const;

 private:
  std::vector<engine::GameObject*> open_;
  std::map<const engine::GameObject*, std::string> names_;
  std::uint64_t raises_ = 0;
};

}  // namespace app
