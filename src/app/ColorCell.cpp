/*
 * A colour swatch that can be clicked: the click makes its colour the current one, hides the
 * colour grid and hands the colour to the picker.
 */
#include "app/ColorCell.h"

#include "app/ColorController.h"
#include "app/ColorGridCanvas.h"
#include "app/ColorPickerNewCanvas.h"
#include "app/RootController.h"
#include "app/RootView.h"
#include "app/Scene.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace app {

void ColorCell::OnCreate() {
  if (auto* button = gameObject().GetComponent<engine::ui::Button>())
    button->onClick.AddListener([this] { ClickCell(); });
}

// The field is set even without an Image, because ClickCell reads the field and not the image's
// tint.
void ColorCell::SetColor(const Color& c) {
  color = c;
  if (auto* image = gameObject().GetComponent<engine::ui::Image>()) image->color = c;
}

void ColorCell::ClickCell() {
  Scene& root = scene();
  // Each target is checked by itself, so a missing one skips only its own step.
  if (ColorController* controller = root.controller->color) controller->UpdateCurrentColor(color);
  if (ColorGridCanvas* grid = root.view->colorGridCanvas) grid->gameObject().SetActive(false);
  // So that the picker opens on the chosen colour next time.
  if (ColorPickerNewCanvas* picker = root.view->colorPickerNew) picker->SyncOutsideColor(color);
}

}  // namespace app
