#pragma once
// The main toolbar over the 3D character: the tool-mode buttons (rotate, pencil, bucket,
// dropper, eraser; exactly one tool controller enabled, its button ringed), the colour
// button tinted with the current colour, the new-skin and save buttons, the view and history
// buttons, the menu, partner-apps, advert and web-games buttons, the web-games panel
// (`tovarroPanel`, a covering screen) and the welcome panel that covers the editor for the
// first seconds. Its click handlers are what the command table (app/commands/Commands.h) runs
// for the buttons and their keys. Gated buttons hand their follow-up (the handler's name +
// "Delegate") to the advert gate.
#include <array>
#include <cstddef>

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
  engine::GameObject* welcomePanel = nullptr;
  engine::GameObject* tovarroPanel = nullptr;
  engine::ui::Text* welcomePercentText = nullptr;
  engine::ui::Text* welcomeDoneText = nullptr;
  engine::ui::Image* welcomeProgress = nullptr;
  CircleButton *buttonNew = nullptr, *buttonSave = nullptr, *buttonBody = nullptr,
               *buttonClothing = nullptr, *buttonPencil = nullptr, *buttonBucket = nullptr,
               *buttonColor = nullptr, *buttonDropper = nullptr, *buttonUndo = nullptr,
               *buttonTovarro = nullptr, *buttonEraser = nullptr, *buttonRotate = nullptr,
               *buttonZoomIn = nullptr, *buttonZoomOut = nullptr, *buttonRedo = nullptr,
               *buttonTriggeredAd = nullptr;

  void InitButtonGroup();
  // Tints the colour button's own image (not its ring).
  void UpdateButtonColor(const Color& color);

  void WelcomePanelClicked();
  void WelcomePanelClickedDelegate();
  void ClickButtonPencil();
  void ClickButtonPencilDelegate();
  void ClickButtonBucket();
  void ClickButtonBucketDelegate();
  void ClickButtonDropper();
  void ClickButtonDropperDelegate();
  void ClickButtonEraser();
  void ClickButtonEraserDelegate();
  void ClickButtonRotate();
  void ClickButtonRotateDelegate();
  void ClickButtonNew();
  void ClickButtonNewDelegate();
  void ClickButtonSave();
  void ClickButtonSaveDelegate();
  void ClickButtonBody();
  void ClickButtonBodyDelegate();
  void ClickButtonClothing();
  void ClickButtonClothingDelegate();
  void ClickButtonColor();
  void ClickButtonColorDelegate();
  void ClickButtonZoomIn();
  void ClickButtonZoomOut();
  void ClickButtonUndo();
  void ClickButtonRedo();
  void ClickButtonMenu();
  void ClickButtonMenuDelegate();
  void ClickButtonPartnerApps();
  // An advert on demand: a loaded interstitial whatever the pacing, nothing run after it.
  void ClickButtonTriggeredAd();
  void ClickButtonTovarro();
  void ClickButtonCloseTovarro();
  // The web-games panel's buttons: each opens its page and leaves the panel open.
  void ClickTovarroWebsite();
  void ClickPlayTovarro1();
  void ClickPlayTovarro2();
  void ClickPlayTovarro3();
  void ClickPlayTovarro4();
  void ClickPlayTovarro5();

  bool welcomeDone() const { return welcomeDone_; }
  const std::array<CircleButton*, 5>& toggleGroup() const { return toggleGroup_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void InitFirstMode();
  // The clothing button's ring follows the clothing layer, as a tool's ring follows its tool.
  void ShowClothingState();
  void DeselectAll();
  void DisableGroupControllers();
  // The five steps of a tool follow-up.
  void SelectTool(CircleButton* button, engine::GameObject* controllerObject);
  void PlayClick();
  // Opens the portal's page of promoted game `index` (0 to 4).
  void PlayTovarro(std::size_t index);
  // Hands `followUp` to the advert gate as the action to run at once or after the advert.
  void Gate(void (MasterCanvas::*followUp)());

  float welcomeWaitTime_ = 3.0f;
  bool welcomeDone_ = false;
  std::array<CircleButton*, 5> toggleGroup_{};
  RootController* ctrl_ = nullptr;
};

}  // namespace app
