#pragma once
// References to the character, the camera node and the screens, filled in by the scene data.
// Screens are added here as they are built.
#include "app/core/SceneElement.h"

namespace engine {
class GameObject;
}

namespace app {

class BodyPartsViewer;
class Character;
class ErrorCanvas;
class InfoCanvas;
class WaitingCanvas;
class ColorGridCanvas;
class ColorOptionCanvas;
class ColorPickerNewCanvas;
class MasterCanvas;
class NewCharacterCanvas;
class SaveCharacterCanvas;
class ImagePickerCanvas;
class ImageChooser;
class MenuCanvas;
class PartnerAppsCanvas;

class RootView : public SceneElement {
 public:
  engine::GameObject* camera = nullptr;  // the main camera's node
  Character* character = nullptr;
  MasterCanvas* masterCanvas = nullptr;
  ColorPickerNewCanvas* colorPickerNew = nullptr;
  BodyPartsViewer* bodyPartsViewer = nullptr;
  NewCharacterCanvas* newCharacter = nullptr;
  ColorGridCanvas* colorGridCanvas = nullptr;
  ColorOptionCanvas* colorOptionCanvas = nullptr;
  WaitingCanvas* waitingCanvas = nullptr;
  ErrorCanvas* errorCanvas = nullptr;
  SaveCharacterCanvas* saveCharacter = nullptr;
  InfoCanvas* infoCanvas = nullptr;
  MenuCanvas* menuCanvas = nullptr;
  PartnerAppsCanvas* partnerAppsCanvas = nullptr;
  ImagePickerCanvas* imagePicker = nullptr;
  ImageChooser* imageChooser = nullptr;  // the same screen, as the skin's load asks it
  // The permission controller's dialogs (its `dialogWrite` and `dialogRead`).
  engine::GameObject* dialogWrite = nullptr;
  engine::GameObject* dialogRead = nullptr;
};

}  // namespace app
