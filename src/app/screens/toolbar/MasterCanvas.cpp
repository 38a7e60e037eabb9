#include "app/screens/toolbar/MasterCanvas.h"

#include <string>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/history/UndoRedoController.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/screens/menu/MenuCanvas.h"
#include "app/screens/menu/OpenLink.h"
#include "app/screens/menu/PartnerAppsCanvas.h"
#include "app/screens/newskin/NewCharacterController.h"
#include "app/screens/save/SaveCharacterCanvas.h"
#include "app/screens/toolbar/CircleButton.h"
#include "app/services/AdController.h"
#include "app/services/SoundController.h"
#include "app/tools/CameraController.h"
#include "app/tools/PaintTool.h"
#include "app/visibility/BodyPartsController.h"
#include "app/visibility/ClothingController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

engine::GameObject* ObjectOf(engine::Component* c) { return c ? &c->gameObject() : nullptr; }

void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

void MasterCanvas::OnCreate() { ctrl_ = scene().controller; }

void MasterCanvas::OnStart() {
  InitButtonGroup();
  InitFirstMode();
  ShowClothingState();
}

void MasterCanvas::ShowClothingState() {
  if (!buttonClothing) return;
  // Hidden after start, whichever of the two starts first.
  if (ctrl_->clothing && ctrl_->clothing->clothingOn)
    buttonClothing->MarkSelected();
  else
    buttonClothing->MarkDeselected();
}

void MasterCanvas::InitButtonGroup() {
  toggleGroup_ = {buttonPencil, buttonBucket, buttonDropper, buttonEraser, buttonRotate};
}

void MasterCanvas::InitFirstMode() {
  DeselectAll();
  if (buttonRotate) buttonRotate->MarkSelected();
  DisableGroupControllers();
  SetActive(ObjectOf(ctrl_->camera), true);
}

void MasterCanvas::DeselectAll() {
  for (CircleButton* b : toggleGroup_)
    if (b) b->MarkDeselected();
}

void MasterCanvas::DisableGroupControllers() {
  SetActive(ObjectOf(ctrl_->camera), false);
  SetActive(ObjectOf(ctrl_->pencil), false);
  SetActive(ObjectOf(ctrl_->bucket), false);
  SetActive(ObjectOf(ctrl_->eraser), false);
  SetActive(ObjectOf(ctrl_->dropper), false);
}

void MasterCanvas::SelectTool(CircleButton* button, engine::GameObject* controllerObject) {
  PlayClick();
  DeselectAll();
  if (button) button->MarkSelected();
  DisableGroupControllers();
  SetActive(controllerObject, true);
}

void MasterCanvas::PlayClick() {
  if (ctrl_->sound) ctrl_->sound->PlayClickSound();
}

void MasterCanvas::Gate(void (MasterCanvas::*followUp)()) {
  AfterInterstitialFunction f = [this, followUp] { (this->*followUp)(); };
  if (ctrl_->ad)
    ctrl_->ad->ShowInterstitialIfReady(std::move(f));
  else
    f();  // a scene without the advert controller still works, as with no advert loaded
}

// ---- Welcome panel ----

void MasterCanvas::OnUpdate() {
  if (welcomeDone_) {
    // Dismissed for good: drop out of the per-frame pass.
    SceneElement::OnUpdate();
    return;
  }
  const float t = world().time().time();
  if (t >= welcomeWaitTime_) {
    if (welcomeProgress) welcomeProgress->fillAmount = 1.0f;
    if (welcomePercentText) welcomePercentText->text = "SUCCESS";
    if (welcomeDoneText) welcomeDoneText->gameObject().SetActive(true);
    return;
  }
  const float r = t / welcomeWaitTime_;
  if (welcomeProgress) welcomeProgress->fillAmount = r;
  if (welcomePercentText)
    welcomePercentText->text = std::to_string(static_cast<int>(r * 100.0f)) + " %";
  if (welcomeDoneText) welcomeDoneText->gameObject().SetActive(false);
}

void MasterCanvas::WelcomePanelClicked() {
  if (world().time().time() < welcomeWaitTime_) return;
  Gate(&MasterCanvas::WelcomePanelClickedDelegate);
}

void MasterCanvas::WelcomePanelClickedDelegate() {
  engine::log::Info("Welcome click delegate is applied.");
  welcomeDone_ = true;
  SetActive(welcomePanel, false);
}

// ---- Tool modes ----

void MasterCanvas::ClickButtonPencil() { Gate(&MasterCanvas::ClickButtonPencilDelegate); }
void MasterCanvas::ClickButtonPencilDelegate() {
  SelectTool(buttonPencil, ObjectOf(ctrl_->pencil));
}
void MasterCanvas::ClickButtonBucket() { Gate(&MasterCanvas::ClickButtonBucketDelegate); }
void MasterCanvas::ClickButtonBucketDelegate() {
  SelectTool(buttonBucket, ObjectOf(ctrl_->bucket));
}
void MasterCanvas::ClickButtonDropper() { Gate(&MasterCanvas::ClickButtonDropperDelegate); }
void MasterCanvas::ClickButtonDropperDelegate() {
  SelectTool(buttonDropper, ObjectOf(ctrl_->dropper));
}
void MasterCanvas::ClickButtonEraser() { Gate(&MasterCanvas::ClickButtonEraserDelegate); }
void MasterCanvas::ClickButtonEraserDelegate() {
  SelectTool(buttonEraser, ObjectOf(ctrl_->eraser));
}
void MasterCanvas::ClickButtonRotate() { Gate(&MasterCanvas::ClickButtonRotateDelegate); }
void MasterCanvas::ClickButtonRotateDelegate() {
  SelectTool(buttonRotate, ObjectOf(ctrl_->camera));
}

// ---- Commands ----

void MasterCanvas::UpdateButtonColor(const Color& color) {
  if (!buttonColor) return;
  // The button's own image, never its ring (a child).
  if (auto* image = buttonColor->gameObject().GetComponent<engine::ui::Image>())
    image->color = color;
}

void MasterCanvas::ClickButtonColor() { Gate(&MasterCanvas::ClickButtonColorDelegate); }
void MasterCanvas::ClickButtonColorDelegate() {
  PlayClick();
  Scene& root = scene();
  if (engine::GameObject* options = ObjectOf(root.view->colorOptionCanvas))
    root.screens().Open(*options);
}

void MasterCanvas::ClickButtonNew() { Gate(&MasterCanvas::ClickButtonNewDelegate); }
void MasterCanvas::ClickButtonNewDelegate() {
  PlayClick();
  if (ctrl_->newCharacter) ctrl_->newCharacter->OpenNewCharacterView();
}

void MasterCanvas::ClickButtonSave() { Gate(&MasterCanvas::ClickButtonSaveDelegate); }
void MasterCanvas::ClickButtonSaveDelegate() {
  PlayClick();
  Scene& root = scene();
  if (engine::GameObject* save = ObjectOf(root.view->saveCharacter)) root.screens().Open(*save);
}

void MasterCanvas::ClickButtonBody() { Gate(&MasterCanvas::ClickButtonBodyDelegate); }
void MasterCanvas::ClickButtonBodyDelegate() {
  PlayClick();
  if (ctrl_->bodyParts) ctrl_->bodyParts->OpenBodyPartsViewer();
}

void MasterCanvas::ClickButtonClothing() { Gate(&MasterCanvas::ClickButtonClothingDelegate); }
void MasterCanvas::ClickButtonClothingDelegate() {
  PlayClick();
  if (ctrl_->clothing) ctrl_->clothing->ToggleClothing();
  ShowClothingState();
}

void MasterCanvas::ClickButtonZoomIn() {
  PlayClick();
  if (ctrl_->camera) ctrl_->camera->ZoomIn();
}

void MasterCanvas::ClickButtonZoomOut() {
  PlayClick();
  if (ctrl_->camera) ctrl_->camera->ZoomOut();
}

void MasterCanvas::ClickButtonUndo() {
  PlayClick();
  if (ctrl_->undoRedo) ctrl_->undoRedo->Undo();
}

void MasterCanvas::ClickButtonRedo() {
  PlayClick();
  if (ctrl_->undoRedo) ctrl_->undoRedo->Redo();
}

// ---- Menus, adverts and the web-games panel ----

void MasterCanvas::ClickButtonMenu() { Gate(&MasterCanvas::ClickButtonMenuDelegate); }
void MasterCanvas::ClickButtonMenuDelegate() {
  PlayClick();
  Scene& root = scene();
  if (engine::GameObject* menu = ObjectOf(root.view->menuCanvas)) root.screens().Open(*menu);
}

// At once and silent: the partner screen's own buttons click.
void MasterCanvas::ClickButtonPartnerApps() {
  Scene& root = scene();
  if (engine::GameObject* partners = ObjectOf(root.view->partnerAppsCanvas))
    root.screens().Open(*partners);
}

void MasterCanvas::ClickButtonTriggeredAd() {
  PlayClick();
  if (ctrl_->ad) ctrl_->ad->ShowTriggeredAd();
}

void MasterCanvas::ClickButtonTovarro() {
  PlayClick();
  if (tovarroPanel) scene().screens().Open(*tovarroPanel);
}

void MasterCanvas::ClickButtonCloseTovarro() {
  PlayClick();
  if (tovarroPanel) scene().screens().Close(*tovarroPanel);
}

void MasterCanvas::ClickTovarroWebsite() {
  const Scene& root = scene();
  OpenLink(root, root.services().addresses.gamesPortal);
}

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
