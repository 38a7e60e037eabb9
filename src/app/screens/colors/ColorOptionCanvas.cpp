#include "app/screens/colors/ColorOptionCanvas.h"

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/colors/ColorGridCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/services/SoundController.h"

namespace app {

namespace {

void Click(Scene& root) {
  if (SoundController* sound = root.controller->sound) sound->PlayClickSound();
}

}  // namespace

void ColorOptionCanvas::ClickButtonGrid() {
  Scene& root = scene();
  Click(root);
  root.screens().Close(gameObject());
  if (ColorGridCanvas* grid = root.view->colorGridCanvas) root.screens().Open(grid->gameObject());
}

void ColorOptionCanvas::ClickButtonGradient() {
  Scene& root = scene();
  Click(root);
  root.screens().Close(gameObject());
  if (ColorPickerNewCanvas* picker = root.view->colorPickerNew)
    root.screens().Open(picker->gameObject());
}

void ColorOptionCanvas::ClickButtonCancel() {
  Scene& root = scene();
  Click(root);
  root.screens().Close(gameObject());
}

}  // namespace app
