#pragma once
// The new-skin screen: where the next skin comes from (the catalogue, the default skin, an
// image from the pictures, a player's name, a random player). Each button closes the screen
// through the new-character controller; the name button opens the name panel
// (`onlineNameCanvas`, a covering screen of its own, so it outlives the screen's close),
// whose confirm starts the download of that player's skin behind the waiting dialog. No
// button here waits for an advert: the toolbar's new-skin button already did. The screen's
// choice buttons click in their builder before their handler runs (a handler called directly
// is silent); the name panel's two buttons click in their handlers.
//
// ReloadBodyPartsData is the character's one refresh of every face (Character::RefreshFaces);
// loads need it no more (the faces follow the skin document), the default-skin button runs it.
#include <vector>

#include "app/core/SceneElement.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class InputField;
}

namespace app {

class BodyPart;
class CatalogCanvas;
class Character;
class RootController;

class NewCharacterCanvas : public SceneElement {
 public:
  engine::GameObject* onlineNameCanvas = nullptr;  // the name panel, outside the screen
  CatalogCanvas* catalogCanvas = nullptr;

  // Refreshes every face of the list that has its grid, in list order; plays no sound.
  void ReloadBodyPartsData();

  // The catalogue's Show, close.
  void ClickCatalogButton();
  // The default skin onto the skin and every face, close.
  void ClickSteveButton();
  // Close, the pick of an image from the pictures.
  void ClickGalleryButton();
  // Close, the name panel.
  void ClickSearchOnlineButton();
  // The name panel's field, the waiting dialog, the download of the skin of the name exactly
  // as typed (empty included), the click sound, the name panel hidden. The field keeps its
  // text for the next time.
  void ClickSearchOnlineConfirm();
  // The click sound, the name panel hidden: back to the editor.
  void ClickSearchOnlineCancel();
  // The waiting dialog, the download of a random player's skin, close.
  void ClickRandomOnlineButton();
  // Close.
  void ClickButtonCancel();

 protected:
  void OnCreate() override;

 private:
  // The name panel's own buttons click here (the choice rows click in their builder).
  void PlayClick();
  void Close();
  void HideNamePanel();
  // The first text field inside the name panel, or null (logged).
  engine::ui::InputField* NameField() const;

  Character* character = nullptr;
  RootController* ctrl = nullptr;
};

}  // namespace app
