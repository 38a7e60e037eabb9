/*
 * Answers the colour grid's two buttons: both play the click sound and hide the grid, and one then
 * asks the colour controller for the picker.
 */
#include "app/ColorGridCanvas.h"

#include "app/ColorController.h"
#include "app/RootController.h"
#include "app/Scene.h"
#include "app/SoundController.h"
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
  // Without a colour controller the grid still closes.
  if (controllers.color) controllers.color->OpenColorPicker();
}

}  // namespace app
