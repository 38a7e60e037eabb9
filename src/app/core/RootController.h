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
class CameraController;
class ClothingController;
class ColorController;
class NewCharacterController;
class PaintTool;
class RandomSkinController;
class ScreenStack;
class StepRecorder;
class SoundController;
class TextureView;
class ToolBox;
class UndoRedoController;

class RootController : public SceneElement {
 public:
  // The tool modes by name ("rotate", "pencil", "bucket", "dropper", "eraser", "shade"): select a
  // tool with tools->Select(name). The four cell tools below are the same tools, kept for
  // the toolbar's handlers; a new tool needs no field here.
  ToolBox* tools = nullptr;
  PaintTool* pencil = nullptr;
  CameraController* camera = nullptr;
  PaintTool* bucket = nullptr;
  PaintTool* eraser = nullptr;
  ColorController* color = nullptr;
  PaintTool* dropper = nullptr;
  SoundController* sound = nullptr;
  BodyPartsController* bodyParts = nullptr;
  ClothingController* clothing = nullptr;
  UndoRedoController* undoRedo = nullptr;
  StepRecorder* steps = nullptr;  // the same history, as a load records its step through it
  NewCharacterController* newCharacter = nullptr;
  AdController* ad = nullptr;
  RandomSkinController* randomSkin = nullptr;
  TextureView* textureView = nullptr;  // the 2D view of the skin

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
