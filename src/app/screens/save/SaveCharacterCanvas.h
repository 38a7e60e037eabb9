#pragma once
// The save screen that the toolbar's save button opens: the skin to the pictures (the
// gallery) or out through the share sheet, or back to the editor. Each button's click sounds
// (its builder plays it), then its handler hides the screen; the gallery and share buttons then
// show an interstitial when one is ready, without the toolbar's pacing, and save or share when it
// is closed or clicked, or at once when none is ready.
#include "app/core/SceneElement.h"

namespace app {

class Character;
class RootController;

class SaveCharacterCanvas : public SceneElement {
 public:
  void ClickGalleryButton();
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
  // An interstitial first when one is ready, then `action`; `action` at once otherwise.
  void AfterAdvert(void (SaveCharacterCanvas::*action)());

  Character* character = nullptr;
  RootController* ctrl = nullptr;
};

}  // namespace app
