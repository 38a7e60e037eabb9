/*
 * Runs the colour options screen: its buttons close it and may open the palette or the picker,
 * found through the root view. The swatch row is redrawn from the recent colours list at start and
 * after each change to it. A tapped swatch sends its index, which is looked up in that list again.
 */
#include "app/screens/colors/ColorOptionCanvas.h"

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/colors/ColorGridCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"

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

void ColorOptionCanvas::OnStart() {
  scene().recentColors().changed.AddListener([this] { ShowRecentColors(); });
  // The listener covers later changes; this call draws the list as it stands at start.
  ShowRecentColors();
}

void ColorOptionCanvas::ShowRecentColors() {
  const std::vector<Color>& colors = scene().recentColors().colors();
  for (std::size_t k = 0; k < recentColors.size(); ++k) {
    if (!recentColors[k]) continue;
    // With three recent colours, swatches 0 to 2 are tinted and shown; the others are hidden and
    // keep their old tint.
    const bool shown = k < colors.size();
    if (shown) recentColors[k]->color = colors[k];
    recentColors[k]->gameObject().SetActive(shown);
  }
}

void ColorOptionCanvas::ClickRecentColor(std::size_t index) {
  Scene& root = scene();
  const std::vector<Color>& colors = root.recentColors().colors();
  if (index >= colors.size()) return;
  // A copy: the colour's listeners run before the screen closes.
  const Color color = colors[index];
  root.colors().Set(color, ColorOrigin::Picked);
  root.screens().Close(gameObject());
}

void ColorOptionCanvas::ClickButtonCancel() {
  Scene& root = scene();
  Click(root);
  root.screens().Close(gameObject());
}

}  // namespace app
