#pragma once
// The colour options screen that the toolbar's colour button opens: a choice between the
// palette screen and the picker screen, or back to the editor.
#include "app/core/SceneElement.h"

namespace app {

class ColorOptionCanvas : public SceneElement {
 public:
  // Click sound; hides this screen and shows the palette screen.
  void ClickButtonGrid();
  // Click sound; hides this screen and shows the picker screen directly (it already holds
  // the current colour, so nothing is synced).
  void ClickButtonGradient();
  // Click sound; hides this screen.
  void ClickButtonCancel();
};

}  // namespace app
