#include "app/screens/colors/ColorOptionCanvas.h"

#include "app/screens/colors/ColorGridCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/services/SoundController.h"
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
