#pragma once
// The eraser: while the primary button is held, clears the cell under the pointer (base
// cells become opaque white, clothing cells transparent).
#include "app/core/SceneElement.h"

namespace app {

class Pixel;
class RootController;

class EraserController : public SceneElement {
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
