#pragma once
// Shows or hides the whole clothing (overlay) layer; hidden after start. Its start runs
// after every face has built its grid, so hiding the layer never loses its cells.
#include "app/core/SceneElement.h"

namespace app {

class ClothingController : public SceneElement {
 public:
  bool clothingOn = false;
  void ToggleClothing();

 protected:
  void OnStart() override;
};

}  // namespace app
