#pragma once
// The save screen that the toolbar's save button opens: the skin to the pictures (the
// gallery), a picture of the character to the pictures, or the skin out through the share
// sheet, or back to the editor. Each button's click sounds (its builder plays it), then its
// handler hides the screen; the gallery, picture and share buttons then show an interstitial
// when one is ready, without the toolbar's pacing, and save or share when it is closed or
// clicked, or at once when none is ready.
//
// The picture: the model from the current view, as the last frame showed it (hidden parts and
// the clothing layer as they are), without the interface, on a transparent ground, kRenderSize
// pixels square, into the album as "Render" + the first free number + ".png"; the success
// dialog or the gallery's error dialog then says how it went.
#include "app/core/SceneElement.h"

namespace app {

class Character;
class RootController;

class SaveCharacterCanvas : public SceneElement {
 public:
  static constexpr int kRenderSize = 1024;

  void ClickGalleryButton();
  void ClickRenderButton();
  void ClickShareButton();
  void ClickCloseButton();
  // Hides the save screen (off the screen stack).
  void Hide();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void CharacterSaveGallery();
  void CharacterShare();
  void CharacterSaveRender();
  // An interstitial first when one is ready, then `action`; `action` at once otherwise.
  void AfterAdvert(void (SaveCharacterCanvas::*action)());

  Character* character = nullptr;
  RootController* ctrl = nullptr;
};

}  // namespace app
