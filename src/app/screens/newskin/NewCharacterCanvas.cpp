/*
 * Runs the choices of the new-skin screen and its name panel. Handlers pass the work to the
 * character or the catalogue and leave through Close, which goes by way of the new-character
 * controller. The name panel is opened and closed directly on the screen stack, so the online
 * search spans two handlers: one opens the panel, the other reads the field and starts the
 * download.
 */
#include "app/screens/newskin/NewCharacterCanvas.h"

#include <string>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/history/UndoRedoController.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/screens/catalog/CatalogCanvas.h"
#include "app/screens/newskin/NewCharacterController.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/InputField.h"

namespace app {

// Both pointers are read once, so a controller or character given to the scene later is not picked
// up here.
void NewCharacterCanvas::OnCreate() {
  Scene& root = scene();
  ctrl = root.controller;
  character = root.view->character;
}

void NewCharacterCanvas::ReloadBodyPartsData() {
  if (character) character->RefreshFaces();
}

void NewCharacterCanvas::PlayClick() {
  if (ctrl && ctrl->sound) ctrl->sound->PlayClickSound();
}

void NewCharacterCanvas::Close() {
  if (ctrl && ctrl->newCharacter) {
    ctrl->newCharacter->CloseNewCharacterView();
    return;
  }
  // A scene without the controller: the screen still goes away, through the stack.
  scene().screens().Close(gameObject());
}

void NewCharacterCanvas::HideNamePanel() {
  if (onlineNameCanvas) scene().screens().Close(*onlineNameCanvas);
}

// A missing panel and a panel without a field end in the same log line and null, so callers must
// check the result.
engine::ui::InputField* NewCharacterCanvas::NameField() const {
  if (onlineNameCanvas) {
    const auto fields = onlineNameCanvas->GetComponentsInChildren<engine::ui::InputField>(true);
    if (!fields.empty()) return fields.front();
  }
  engine::log::Error("New skin: the name panel has no text field");
  return nullptr;
}

// The screen closes even when there is no catalogue to show.
void NewCharacterCanvas::ClickCatalogButton() {
  if (catalogCanvas)
    catalogCanvas->Show();
  else
    engine::log::Error("New skin: no catalogue screen");
  Close();
}

void NewCharacterCanvas::ClickSteveButton() {
  {
    // The default skin is a load like any other: a step of its own.
    const HistoryStep step(scene());
    // The inner block ends the history step before the screen closes, so the load and the refresh
    // both fall within it.
    if (character) character->LoadSteveSkin();
    ReloadBodyPartsData();
  }
  Close();
}

void NewCharacterCanvas::ClickGalleryButton() {
  Close();
  if (character) character->LoadSkinGallery();
}

void NewCharacterCanvas::ClickSearchOnlineButton() {
  Close();
  if (!onlineNameCanvas) {
    engine::log::Error("New skin: no name panel");
    return;
  }
  scene().screens().Open(*onlineNameCanvas);
  // Ready for typing: the last name stays, selected, so a new one replaces it.
  if (engine::ui::InputField* field = NameField()) {
    // Without a field the panel is still open, only with nothing made ready for typing.
    field->ActivateInputField();
    field->SelectAll();
  }
}

// Runs for the Download button and for Return in the field. Without a field no download starts,
// but the click still sounds and the panel still closes.
void NewCharacterCanvas::ClickSearchOnlineConfirm() {
  engine::ui::InputField* field = NameField();
  // A copy: the field is the user's to change while the download runs.
  const std::string name = field ? field->text() : std::string();
  if (field) {
    // The waiting dialog goes up before the download starts, so a download that ends at once finds
    // it open to hide.
    scene().messages().ShowWaiting(messages::LoadingSkinOnlineWaiting());
    if (character) character->LoadSkinOnline(name);
  }
  PlayClick();
  HideNamePanel();
}

void NewCharacterCanvas::ClickSearchOnlineCancel() {
  PlayClick();
  HideNamePanel();
}

void NewCharacterCanvas::ClickRandomOnlineButton() {
  scene().messages().ShowWaiting(messages::LoadingSkinOnlineWaiting());
  if (character) character->LoadRandomSkinOnline();
  Close();
}

void NewCharacterCanvas::ClickButtonCancel() { Close(); }

}  // namespace app
