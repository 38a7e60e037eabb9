#pragma once
// Opens and closes the new-skin screen (the root view's `newCharacter`) on the scene root's
// screen stack. The toolbar's new-skin follow-up opens it; the screen's own buttons and the
// catalogue's cancel button close it.
#include "app/core/SceneElement.h"

namespace app {

class NewCharacterController : public SceneElement {
 public:
  void OpenNewCharacterView();
  void CloseNewCharacterView();
};

}  // namespace app
