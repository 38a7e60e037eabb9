#pragma once
// The palette screen: the grid of colour cells (ColorGrid) and two buttons, one back to the
// editor and one on to the picker screen for any other colour. Shown by the colour options
// screen; a tap on a cell closes it too (ColorCell).
#include "app/core/SceneElement.h"

namespace app {

class ColorGridCanvas : public SceneElement {
 public:
  // Click sound; hides the palette screen.
  void ClickButtonCancel();
  // Click sound; hides the palette screen and opens the picker screen.
  void ClickButtonMoreColor();
};

}  // namespace app
