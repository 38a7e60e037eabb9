#include "app/screens/colors/ColorGrid.h"

#include <string>

#include "app/screens/colors/ColorCell.h"
#include "app/screens/colors/ColorController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace app {

void ColorGrid::OnStart() {
  if (!colorCellPrefab) {
    engine::log::Error("ColorGrid: no cell template; the palette stays empty");
    return;
  }
  for (const char* entry : kPalette) {
    // An entry that does not parse leaves its cell transparent black and the rest goes on.
    Color c{0.0f, 0.0f, 0.0f, 0.0f};
    if (!ColorController::ParseHtmlColor(std::string("#") + entry, c))
      engine::log::Error("ColorGrid: '{}' is not a colour code", entry);
    // Attached as the last child with its local placement, so the grid's layout places it.
    engine::GameObject& copy = world().Instantiate(colorCellPrefab->gameObject(), &gameObject());
    if (auto* cell = copy.GetComponent<ColorCell>()) cell->SetColor(c);
  }
}

}  // namespace app
