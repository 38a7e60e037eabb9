#pragma once
// Opens and closes the body-parts viewer screen.
#include "app/SceneElement.h"

namespace app {

class BodyPartsController : public SceneElement {
 public:
  void OpenBodyPartsViewer();
  void CloseBodyPartsViewer();
};

}  // namespace app
