/*
 * Keeps a palette cell's colour and image tint in step, and turns a tap into a picked painting
 * colour followed by closing the palette.
 */
#include "app/screens/colors/ColorCell.h"

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/colors/ColorGridCanvas.h"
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
  // Picked, so that the picker opens on the chosen colour next time.
  root.colors().Set(color, ColorOrigin::Picked);
  // With no palette registered in the view nothing closes, but the colour has already been set.
  if (ColorGridCanvas* grid = root.view->colorGridCanvas) root.screens().Close(grid->gameObject());
}

}  // namespace app
