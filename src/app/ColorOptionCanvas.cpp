/*
 * Leads from the colour options to the grid or the gradient picker: each button plays the click
 * sound and hides this screen, and all but cancel then activate the chosen screen.
 */
#include "app/ColorOptionCanvas.h"

#include "app/ColorGridCanvas.h"
#include "app/ColorPickerNewCanvas.h"
#include "app/RootController.h"
#include "app/RootView.h"
#include "app/Scene.h"
#include "app/SoundController.h"
#include "engine/GameObject.h"

namespace app {

namespace {

void Click(Scene& root) {
  if (SoundController* sound = root.controller->sound) sound->PlayClickSound();
}

}  // namespace

void ColorOptionCanvas::ClickButtonGrid() {
  Scene& root = scene();
  Click(root);
  gameObject().SetActive(false);
  // With no grid built, this screen still closes and nothing takes its place.
  if (ColorGridCanvas* grid = root.view->colorGridCanvas) grid->gameObject().SetActive(true);
}

void ColorOptionCanvas::ClickButtonGradient() {
  Scene& root = scene();
  Click(root);
  gameObject().SetActive(false);
  if (ColorPickerNewCanvas* picker = root.view->colorPickerNew)
    picker->gameObject().SetActive(true);
}

void ColorOptionCanvas::ClickButtonCancel() {
  Click(scene());
  gameObject().SetActive(false);
}

}  // namespace app
