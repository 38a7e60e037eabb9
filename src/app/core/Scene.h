#pragma once
// The scene root: holds the controller and view roots (filled in by the scene data) and stores
// long and bool values in the platform's key/value settings.
#include <cstdint>
#include <string>

#include "app/core/AppServices.h"
#include "app/core/ColorSelection.h"
#include "app/core/RecentColors.h"
#include "app/core/ScreenStack.h"
#include "app/core/UserMessages.h"
#include "engine/Component.h"

namespace app {

class RootController;
class RootView;

class Scene : public engine::Component {
 public:
  RootController* controller = nullptr;
  RootView* view = nullptr;

  // Reads the recent colours from the services' settings, when there are any.
  explicit Scene(const AppServices* services = nullptr);
  const AppServices& services() const { return *services_; }
  // The screens that cover the editor, in the order they were opened.
  ScreenStack& screens() { return screens_; }
  const ScreenStack& screens() const { return screens_; }
  // The painting colour that the tools read and the colour screens show.
  ColorSelection& colors() { return colors_; }
  const ColorSelection& colors() const { return colors_; }
  // The colours last painted with, kept in the settings.
  RecentColors& recentColors() { return recentColors_; }
  const RecentColors& recentColors() const { return recentColors_; }
  // What the user is told (UserMessages.h): the scene's dialogs once the assembly installed
  // them; before that, or in a scene without dialogs, a stand-in that logs each message as an
  // error (a wiring fault, never silent).
  UserMessages& messages();
  void SetMessages(UserMessages* messages) { messages_ = messages; }

  // The decimal text of `value` as a string setting.
  void SaveLong(const std::string& key, std::int64_t value);
  // The string setting parsed as a decimal number; 0 when absent, empty or not a number.
  std::int64_t LoadLong(const std::string& key);
  // The integer 1 or 0.
  void SaveBool(const std::string& key, bool value);
  // True exactly when the integer setting is 1.
  bool LoadBool(const std::string& key);

 private:
  const AppServices* services_;
  ScreenStack screens_;
  ColorSelection colors_;
  RecentColors recentColors_;
  UserMessages* messages_ = nullptr;
};

}  // namespace app
