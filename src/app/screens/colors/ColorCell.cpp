#include "app/screens/colors/ColorCell.h"

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/colors/ColorController.h"
#include "app/screens/colors/ColorGridCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace app {

void ColorCell::OnCreate() {
  if (auto* button = gameObject().GetComponent<engine::ui::Button>())
    button->onClick.AddListener([this] { ClickCell(); });
}

void ColorCell::SetColor(const Color& c) {
  color = c;
  if (auto* image = gameObject().GetComponent<engine::ui::Image>()) image->color = c;
}

void ColorCell::ClickCell() {
  Scene& root = scene();
  if (ColorController* controller = root.controller->color) controller->UpdateCurrentColor(color);
  if (ColorGridCanvas* grid = root.view->colorGridCanvas) root.screens().Close(grid->gameObject());
  // So that the picker opens on the chosen colour next time.
  if (ColorPickerNewCanvas* picker = root.view->colorPickerNew) picker->SyncOutsideColor(color);
}

}  // namespace app
