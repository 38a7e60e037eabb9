#pragma once
// What a command of the command table acts on: the scene, its controllers, the screens that
// commands open, and the few things only the toolbar above this layer can do (the advert gate,
// the click sound, the advert on demand), handed in as functions. The toolbar fills one in at
// start and runs every command through it (Commands::Run); a test can fill one in by hand.
#include <functional>

namespace engine {
class GameObject;
}

namespace app {

class RootController;
class Scene;

// The covering screens that commands open, by their objects; null for one not built.
struct CommandScreens {
  engine::GameObject* colorOptions = nullptr;
  engine::GameObject* newSkin = nullptr;
  engine::GameObject* save = nullptr;
  engine::GameObject* menu = nullptr;
  engine::GameObject* partnerApps = nullptr;
  engine::GameObject* webGames = nullptr;
};

struct CommandContext {
  Scene* scene = nullptr;
  RootController* controllers = nullptr;  // null members of it: that controller is not built
  CommandScreens screens;
  // Runs `followUp` at once or after a due advert closes; unset: at once.
  std::function<void(std::function<void()> followUp)> gate;
  // The toolbar's click sound; unset: silent.
  std::function<void()> click;
  // A loaded interstitial whatever the pacing, nothing run after it.
  std::function<void()> showTriggeredAd;
  // Told after every command that acted, so that what shows a command's state is read afresh.
  std::function<void()> acted;

  // Opens `screen` on the scene's screen stack; nothing for a screen not built.
  void Open(engine::GameObject* screen) const;
};

}  // namespace app
