#pragma once
// The main toolbar over the 3D character: a round button for each entry of the command table
// (app/commands/Commands.h), each running its entry through Commands::Run in the toolbar's
// command context; the rings that show a command as on (the tool in use, exactly one; the
// clothing layer), read from the table after every command; the options strips of the tool in
// use; the colour button tinted with the current colour; the web-games panel (`tovarroPanel`,
// a covering screen) and the welcome panel that covers the editor for the first seconds, whose
// tap waits for the advert gate (its follow-up is WelcomePanelClickedDelegate).
#include <vector>

#include "app/commands/CommandContext.h"
#include "app/commands/Commands.h"
#include "app/core/SceneElement.h"
#include "engine/Color.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace app {

class CircleButton;
class RootController;
using engine::Color;

class MasterCanvas : public SceneElement {
 public:
  // A command's button, filled in by BuildToolbar in the table's order.
  struct CommandButton {
    const CommandInfo* command;
    CircleButton* button;
  };
  // An options strip with its mode buttons (in the strip's order), and the tool entry that
  // names it.
  struct OptionsButtons {
    const OptionsStripInfo* strip;
    const CommandInfo* owner;
    engine::GameObject* panel;
    std::vector<CircleButton*> modes;
  };

  engine::GameObject* welcomePanel = nullptr;
  engine::GameObject* tovarroPanel = nullptr;
  engine::ui::Text* welcomePercentText = nullptr;
  engine::ui::Text* welcomeDoneText = nullptr;
  engine::ui::Image* welcomeProgress = nullptr;
  std::vector<CommandButton> buttons;
  std::vector<OptionsButtons> optionsStrips;

  // The button of that command; null for one without a button.
  CircleButton* Button(CommandId id) const;
  // Every button's click: runs its entry through the gate, sound and action of the table.
  void Run(const CommandInfo& command);
  // Sets `strip`'s mode to its mode `index` (a mode button's click), with the click sound.
  void SelectMode(const OptionsButtons& strip, std::size_t index);
  // What the commands act on; complete once the toolbar has started.
  CommandContext& context() { return context_; }
  // Shows each command's state (rings) and the options strip of the tool that is on.
  void ShowStates();
  // Tints the colour button's own image (not its ring).
  void UpdateButtonColor(const Color& color);

  void WelcomePanelClicked();
  void WelcomePanelClickedDelegate();
  void ClickButtonCloseTovarro();
  // The web-games panel's buttons: each opens its page and leaves the panel open.
  void ClickTovarroWebsite();
  void ClickPlayTovarro1();
  void ClickPlayTovarro2();
  void ClickPlayTovarro3();
  void ClickPlayTovarro4();
  void ClickPlayTovarro5();

  bool welcomeDone() const { return welcomeDone_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void FillContext();
  void PlayClick();
  // Opens the portal's page of promoted game `index` (0 to 4).
  void PlayTovarro(std::size_t index);

  float welcomeWaitTime_ = 3.0f;
  bool welcomeDone_ = false;
  RootController* ctrl_ = nullptr;
  CommandContext context_;
};

}  // namespace app
