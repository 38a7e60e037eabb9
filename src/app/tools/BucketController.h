#pragma once
// The bucket: while the primary button is held, gives the whole face under the pointer the
// current colour (not a flood fill: one face, edge to edge).
#include "app/core/SceneElement.h"

namespace app {

class Pixel;
class RootController;

class BucketController : public SceneElement {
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
