#include "app/screens/save/SaveCharacterCanvas.h"

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "app/services/AdController.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/render/ModelPicture.h"
#include "platform/Gallery.h"

namespace app {

void SaveCharacterCanvas::OnCreate() { ctrl = scene().controller; }

void SaveCharacterCanvas::OnStart() { character = scene().view->character; }

void SaveCharacterCanvas::PlayClick() {
  if (ctrl && ctrl->sound) ctrl->sound->PlayClickSound();
}

void SaveCharacterCanvas::Hide() { scene().screens().Close(gameObject()); }

void SaveCharacterCanvas::AfterAdvert(void (SaveCharacterCanvas::*action)()) {
  AdController* ad = ctrl ? ctrl->ad : nullptr;
  if (ad && ad->InterstitialsAdReady())
    ad->ShowInterstitialWithFunction([this, action] { (this->*action)(); });
  else
    (this->*action)();
}

void SaveCharacterCanvas::ClickGalleryButton() {
  PlayClick();
  Hide();
  AfterAdvert(&SaveCharacterCanvas::CharacterSaveGallery);
}

void SaveCharacterCanvas::ClickRenderButton() {
  PlayClick();
  Hide();
  AfterAdvert(&SaveCharacterCanvas::CharacterSaveRender);
}

void SaveCharacterCanvas::ClickShareButton() {
  PlayClick();
  Hide();
  AfterAdvert(&SaveCharacterCanvas::CharacterShare);
}

void SaveCharacterCanvas::ClickCloseButton() {
  PlayClick();
  Hide();
}

void SaveCharacterCanvas::CharacterSaveGallery() {
  if (character) character->SaveGallery();
}

void SaveCharacterCanvas::CharacterSaveRender() {
  const AppServices& services = scene().services();
  RootView& view = *scene().view;
  const auto failed = [&view](const std::string& why) {
    engine::log::Error("Picture: {}", engine::log::Escaped(why));
    if (view.errorCanvas) view.errorCanvas->ShowCantSaveGallerySkinError();
  };
  if (!services.drawModelPicture || !services.gallery || !view.camera)
    return failed("pictures cannot be made here");
  engine::PictureView look;
  look.rotation = view.camera->transform().rotation();
  look.size = kRenderSize;
  engine::Image picture;
  std::vector<std::uint8_t> png;
  engine::Status s = services.drawModelPicture(look, picture);
  if (s) s = engine::EncodePng(picture, png);
  if (!s) return failed(s.message());
  services.gallery->SaveNumberedImage(std::move(png), "Vexelbrush", "Render", ".png",
                                      [this](bool success, std::string) {
                                        RootView& v = *scene().view;
                                        if (!success) {
                                          if (v.errorCanvas)
                                            v.errorCanvas->ShowCantSaveGallerySkinError();
                                        } else if (v.infoCanvas) {
                                          v.infoCanvas->ShowRenderSuccessInfo();
                                        }
                                      });
}

void SaveCharacterCanvas::CharacterShare() {
  if (character) character->Share();
}

}  // namespace app
