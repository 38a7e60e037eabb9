/*
 * Carries out the choices of the save screen. Each saving or sharing click closes the screen first
 * and then hands a member function to AfterAdvert, which runs it at once or leaves it to the
 * advert controller. The skin itself is saved and shared by the Character, while the rendered
 * picture is drawn, encoded and sent to the gallery here.
 */
#include "app/screens/save/SaveCharacterCanvas.h"

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/core/UserMessages.h"
#include "app/model/Character.h"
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

void SaveCharacterCanvas::Hide() { scene().screens().Close(gameObject()); }

// Takes a member function pointer so that the three choices share one path. With an advert the
// action runs later from the stored lambda, which holds `this`, so the canvas has to outlive the
// advert.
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

void SaveCharacterCanvas::ClickRenderButton() {
  Hide();
  AfterAdvert(&SaveCharacterCanvas::CharacterSaveRender);
}

void SaveCharacterCanvas::ClickShareButton() {
  Hide();
  AfterAdvert(&SaveCharacterCanvas::CharacterShare);
}

void SaveCharacterCanvas::ClickCloseButton() { Hide(); }

void SaveCharacterCanvas::CharacterSaveGallery() {
  if (character) character->SaveGallery();
}

void SaveCharacterCanvas::CharacterSaveRender() {
  const AppServices& services = scene().services();
  RootView& view = *scene().view;
  // The reason goes to the log only, escaped; the user gets the same general gallery error
  // whatever step failed.
  const auto failed = [this](const std::string& why) {
    engine::log::Error("Picture: {}", engine::log::Escaped(why));
    scene().messages().ShowError(messages::CantSaveGallerySkinError());
  };
  // All three are needed further down: the drawing function for the pixels, the gallery for the
  // file, and the camera for the angle. Testing them first means nothing is drawn that could not
  // be stored.
  if (!services.drawModelPicture || !services.gallery || !view.camera)
    return failed("pictures cannot be made here");
  engine::PictureView look;
  look.rotation = view.camera->transform().rotation();
  look.size = kRenderSize;
  engine::Image picture;
  std::vector<std::uint8_t> png;
  // Encoding is tried only after a successful drawing, so `s` ends up holding the first failure
  // and its message is the one logged.
  engine::Status s = services.drawModelPicture(look, picture);
  if (s) s = engine::EncodePng(picture, png);
  if (!s) return failed(s.message());
  // The bytes are moved out, so `png` is not to be used after this call. The outcome arrives
  // through the callback, which uses this canvas to reach the scene's messages.
  services.gallery->SaveNumberedImage(
      std::move(png), "Vexelbrush", "Render", ".png", [this](bool success, std::string) {
        if (success)
          scene().messages().ShowInfo(messages::RenderSavedInfo());
        else
          scene().messages().ShowError(messages::CantSaveGallerySkinError());
      });
}

void SaveCharacterCanvas::CharacterShare() {
  if (character) character->Share();
}

}  // namespace app
