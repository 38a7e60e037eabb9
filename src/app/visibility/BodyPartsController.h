#pragma once
// Opens and closes the body-parts viewer screen.
#include "app/core/SceneElement.h"

namespace engine {
class GameObject;
}

namespace app {

// The screen that shows the parts' switches. The body-parts viewer (screens/bodyparts)
// implements it and hands itself to the controller as it is built.
class BodyPartsScreen {
 public:
  virtual engine::GameObject& ScreenObject() = 0;
  // Reads the parts' own flags afresh.
  virtual void Refresh() = 0;

 protected:
  ~BodyPartsScreen() = default;
};

class BodyPartsController : public SceneElement {
 public:
  BodyPartsScreen* screen = nullptr;  // none: opening does nothing

  void OpenBodyPartsViewer();
  void CloseBodyPartsViewer();
};

}  // namespace app
