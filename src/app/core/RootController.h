#pragma once
// References to the main controllers (filled in by the scene data), the action gate that the
// tools ask before acting, the Escape/Back key that quits at once, and the camera's view
// gestures (the wheel, panning, Home; idle while any covering screen is open, by the scene
// root's screen stack).
#include "app/core/SceneElement.h"

namespace engine {
class GameObject;
}

namespace app {

class AdController;
class BodyPartsController;
class BucketController;
class CameraController;
class ClothingController;
class ColorController;
class DropperController;
class EraserController;
class NewCharacterController;
class PencilController;
class RandomSkinController;
class ScreenStack;
class SoundController;
class UndoRedoController;

class RootController : public SceneElement {
 public:
  PencilController* pencil = nullptr;
  CameraController* camera = nullptr;
  BucketController* bucket = nullptr;
  EraserController* eraser = nullptr;
  ColorController* color = nullptr;
  DropperController* dropper = nullptr;
  SoundController* sound = nullptr;
  BodyPartsController* bodyParts = nullptr;
  ClothingController* clothing = nullptr;
  UndoRedoController* undoRedo = nullptr;
  NewCharacterController* newCharacter = nullptr;
  AdController* ad = nullptr;
  RandomSkinController* randomSkin = nullptr;

  // Taken at creation from the view's modal screens; a screen that does not exist counts as
  // closed.
  engine::GameObject* colorPickerObject = nullptr;
  engine::GameObject* bodyPartsViewerObject = nullptr;
  engine::GameObject* newCharacterObject = nullptr;

  // True exactly when none of the three modal screens is open by its own active flag.
  bool AllowAction() const;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  const ScreenStack* screens_ = nullptr;  // the scene root's, taken at creation
};

}  // namespace app
