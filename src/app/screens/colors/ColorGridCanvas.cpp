/*
 * Handles the palette's two buttons: each plays the click and closes this screen, and one goes on
 * to the picker through the colour controller.
 */
#include "app/screens/colors/ColorGridCanvas.h"

#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "app/screens/colors/ColorController.h"
#include "app/services/SoundController.h"

namespace app {

void ColorGridCanvas::ClickButtonCancel() {
  Scene& root = scene();
  if (SoundController* sound = root.controller->sound) sound->PlayClickSound();
  root.screens().Close(gameObject());
}

void ColorGridCanvas::ClickButtonMoreColor() {
  Scene& root = scene();
  RootController& controllers = *root.controller;
  if (controllers.sound) controllers.sound->PlayClickSound();
  root.screens().Close(gameObject());
  // Without a colour controller the palette still closes and nothing opens.
  if (controllers.color) controllers.color->OpenColorPicker();
}

}  // namespace app
