#pragma once
// Opens and closes the body-parts viewer screen.
#include "app/core/SceneElement.h"

namespace app {

class BodyPartsController : public SceneElement {
 public:
  void OpenBodyPartsViewer();
  void CloseBodyPartsViewer();
};

}  // namespace app
