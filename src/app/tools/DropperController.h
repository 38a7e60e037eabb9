#pragma once
// The dropper: while the primary button is held, makes the colour of the cell under the
// pointer the current colour (a fully transparent cell gives opaque black).
#include "app/core/SceneElement.h"

namespace app {

class Pixel;
class RootController;

class DropperController : public SceneElement {
 public:
  RootController* root = nullptr;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool IsPointerOverUIObject();
  void Apply(Pixel& hit);
};

}  // namespace app
