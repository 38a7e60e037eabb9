#include "app/screens/colors/ColorGridCanvas.h"

#include "app/screens/colors/ColorController.h"
#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"

namespace app {

void ColorGridCanvas::ClickButtonCancel() {
  if (SoundController* sound = scene().controller->sound) sound->PlayClickSound();
  gameObject().SetActive(false);
}

void ColorGridCanvas::ClickButtonMoreColor() {
  RootController& controllers = *scene().controller;
  if (controllers.sound) controllers.sound->PlayClickSound();
  gameObject().SetActive(false);
  if (controllers.color) controllers.color->OpenColorPicker();
}

}  // namespace app
