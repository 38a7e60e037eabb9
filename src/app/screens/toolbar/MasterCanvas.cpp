/*
 * Connects the toolbar's buttons to the command table and keeps what they show in step with the
 * state of the commands. FillContext builds the context once the scene is there, Run passes clicks
 * to the table with it, and ShowStates reads the state back into rings and strips. The welcome
 * panel is driven apart from this by world time, and its dismissal goes through the same advert
 * gate that the context offers. The web-games handlers only close their panel or open links.
 */
#include "app/screens/toolbar/MasterCanvas.h"

#include <string>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/screens/menu/MenuCanvas.h"
#include "app/screens/menu/OpenLink.h"
#include "app/screens/menu/PartnerAppsCanvas.h"
#include "app/screens/newskin/NewCharacterCanvas.h"
#include "app/screens/save/SaveCharacterCanvas.h"
#include "app/screens/toolbar/CircleButton.h"
#include "app/screens/toolbar/ToolbarLayout.h"
#include "app/services/AdController.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

// Turns a missing component into a null object, so a scene built without one of the screens can
// still fill the context.
engine::GameObject* ObjectOf(engine::Component* c) { return c ? &c->gameObject() : nullptr; }

void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

void MasterCanvas::OnCreate() { ctrl_ = scene().controller; }

void MasterCanvas::OnStart() {
  FillContext();
  // Rotate first, every other tool off.
  if (const CommandInfo* rotate = Commands::Find(CommandId::Rotate); rotate && rotate->tool)
    Commands::SelectTool(context_, rotate->tool);
  ShowStates();
}

// The scene pointer set here also marks the context as filled: Run and WelcomePanelClicked test it
// and call this if they come before OnStart. The hooks hold `this` and look up the controllers
// when called, so they follow later changes to the advert and sound controllers.
void MasterCanvas::FillContext() {
  Scene& root = scene();
  const RootView& view = *root.view;
  context_.scene = &root;
  context_.controllers = ctrl_;
  context_.screens = {ObjectOf(view.colorOptionCanvas), ObjectOf(view.newCharacter),
                      ObjectOf(view.saveCharacter),     ObjectOf(view.menuCanvas),
                      ObjectOf(view.partnerAppsCanvas), tovarroPanel};
  context_.gate = [this](std::function<void()> followUp) {
    if (ctrl_->ad)
      ctrl_->ad->ShowInterstitialIfReady(std::move(followUp));
    else
      followUp();  // a scene without the advert controller still works, as with no advert loaded
  };
  context_.click = [this] { PlayClick(); };
  context_.showTriggeredAd = [this] {
    if (ctrl_->ad) ctrl_->ad->ShowTriggeredAd();
  };
  context_.acted = [this] { ShowStates(); };
}

// A plain search through the buttons; each entry must have its command set, since it is read
// without a test.
CircleButton* MasterCanvas::Button(CommandId id) const {
  for (const CommandButton& b : buttons)
    if (b.command->id == id) return b.button;
  return nullptr;
}

void MasterCanvas::Run(const CommandInfo& command) {
  if (!context_.scene) FillContext();  // a click before the first frame's start
  Commands::Run(command, context_);
}

void MasterCanvas::SelectMode(const OptionsButtons& strip, std::size_t index) {
  PlayClick();
  // The strip's `mode` function yields a pointer to the setting itself, so writing through it
  // changes the mode the tool uses. A strip without such a function, or one that yields null,
  // keeps its setting but still clicks and redraws. An index past the strip's modes throws from
  // at().
  if (int* mode = strip.strip->mode ? strip.strip->mode(context_) : nullptr)
    *mode = strip.strip->modes.at(index).value;
  ShowStates();
}

// Derives everything from the commands' current state and keeps no copy, so it can be called at
// any time and as often as needed. It has to run after a change made outside the table, as
// SelectMode does, or the rings stay as they were.
void MasterCanvas::ShowStates() {
  for (const CommandButton& b : buttons) {
    if (b.command->style != ButtonStyle::Tool && b.command->style != ButtonStyle::Switch) continue;
    if (b.command->Checked(context_))
      b.button->MarkSelected();
    else
      b.button->MarkDeselected();
  }
  bool relay = false;
  for (const OptionsButtons& o : optionsStrips) {
    const bool shown = o.owner && o.owner->Checked(context_);
    // Only a real change of visibility asks for a new layout, so a command that leaves the strips
    // alone costs no layout pass.
    if (o.panel && o.panel->activeSelf() != shown) {
      o.panel->SetActive(shown);
      relay = true;
    }
    const int* mode = o.strip->mode ? o.strip->mode(context_) : nullptr;
    // Button k stands for the strip's mode k, so both lists must have the same order and `o.modes`
    // must not be the longer one. With no mode to read, every ring in the strip goes off.
    for (std::size_t k = 0; k < o.modes.size(); ++k)
      if (mode && *mode == o.strip->modes[k].value)
        o.modes[k]->MarkSelected();
      else
        o.modes[k]->MarkDeselected();
  }
  // A strip that comes or goes takes its place (and may resize the others) at once, not at
  // the layout's next frame.
  if (relay)
    if (auto* layout = gameObject().GetComponent<ToolbarLayout>()) layout->Apply();
}

void MasterCanvas::PlayClick() {
  if (ctrl_->sound) ctrl_->sound->PlayClickSound();
}

// ---- Welcome panel ----

void MasterCanvas::OnUpdate() {
  if (welcomeDone_) {
    // Dismissed for good: drop out of the per-frame pass.
    SceneElement::OnUpdate();
    return;
  }
  const float t = world().time().time();
  // Once the wait is over the bar stays full until the tap. Returning here also keeps the fraction
  // below under 1.
  if (t >= welcomeWaitTime_) {
    if (welcomeProgress) welcomeProgress->fillAmount = 1.0f;
    if (welcomePercentText) welcomePercentText->text = "SUCCESS";
    if (welcomeDoneText) welcomeDoneText->gameObject().SetActive(true);
    return;
  }
  // With the wait of 3 seconds, t = 1.5 gives 0.5 and "50 %". The cast drops the decimals, so the
  // count reaches 99 at most before the text changes to the finished one.
  const float r = t / welcomeWaitTime_;
  if (welcomeProgress) welcomeProgress->fillAmount = r;
  if (welcomePercentText)
    welcomePercentText->text = std::to_string(static_cast<int>(r * 100.0f)) + " %";
  if (welcomeDoneText) welcomeDoneText->gameObject().SetActive(false);
}

void MasterCanvas::WelcomePanelClicked() {
  // Taps during the wait are dropped, not remembered, so the user has to tap again when it is
  // over.
  if (world().time().time() < welcomeWaitTime_) return;
  // The gate is empty until the context is filled, and calling an empty std::function throws.
  if (!context_.scene) FillContext();
  context_.gate([this] { WelcomePanelClickedDelegate(); });
}

void MasterCanvas::WelcomePanelClickedDelegate() {
  engine::log::Info("Welcome click delegate is applied.");
  // Ends the progress updates in OnUpdate from the next frame on; the panel is hidden separately
  // below.
  welcomeDone_ = true;
  SetActive(welcomePanel, false);
}

// ---- The colour button and the web-games panel ----

void MasterCanvas::UpdateButtonColor(const Color& color) {
  for (const CommandButton& b : buttons) {
    // Every swatch button takes the colour, and other styles keep the image colour they have.
    if (b.command->style != ButtonStyle::Swatch) continue;
    // The button's own image, never its ring (a child).
    if (auto* image = b.button->gameObject().GetComponent<engine::ui::Image>())
      image->color = color;
  }
}

void MasterCanvas::ClickButtonCloseTovarro() {
  PlayClick();
  if (tovarroPanel) scene().screens().Close(*tovarroPanel);
}

void MasterCanvas::ClickTovarroWebsite() {
  const Scene& root = scene();
  OpenLink(root, root.services().addresses.gamesPortal);
}

// The index has to name an entry of `games`, as it is used without a range check; the five
// handlers below pass 0 to 4, one less than the number in their names.
void MasterCanvas::PlayTovarro(std::size_t index) {
  const Scene& root = scene();
  OpenLink(root, root.services().addresses.games[index]);
}

void MasterCanvas::ClickPlayTovarro1() { PlayTovarro(0); }
void MasterCanvas::ClickPlayTovarro2() { PlayTovarro(1); }
void MasterCanvas::ClickPlayTovarro3() { PlayTovarro(2); }
void MasterCanvas::ClickPlayTovarro4() { PlayTovarro(3); }
void MasterCanvas::ClickPlayTovarro5() { PlayTovarro(4); }

}  // namespace app
