#include "app/screens/save/SaveCharacterCanvas.h"

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "app/services/AdController.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"

namespace app {

void SaveCharacterCanvas::OnCreate() { ctrl = scene().controller; }

void SaveCharacterCanvas::OnStart() { character = scene().view->character; }

void SaveCharacterCanvas::Hide() { scene().screens().Close(gameObject()); }

void SaveCharacterCanvas::AfterAdvert(void (SaveCharacterCanvas::*action)()) {
  AdController* ad = ctrl ? ctrl->ad : nullptr;
  if (ad && ad->InterstitialsAdReady())
    ad->ShowInterstitialWithFunction([this, action] { (this->*action)(); });
  else
    (this->*action)();
}

void SaveCharacterCanvas::ClickGalleryButton() {
  Hide();
  AfterAdvert(&SaveCharacterCanvas::CharacterSaveGallery);
}

void SaveCharacterCanvas::ClickShareButton() {
  Hide();
  AfterAdvert(&SaveCharacterCanvas::CharacterShare);
}

void SaveCharacterCanvas::ClickCloseButton() { Hide(); }

void SaveCharacterCanvas::CharacterSaveGallery() {
  if (character) character->SaveGallery();
}

void SaveCharacterCanvas::CharacterShare() {
  if (character) character->Share();
}

}  // namespace app
