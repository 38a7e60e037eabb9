#pragma once
// The skin catalogue screen: pages of eight players' skins from the skin service, each shown
// as a flat front-view preview; a tap loads that skin. The new-skin screen opens it with Show.
#include "app/core/SceneElement.h"

namespace app {

class CatalogCanvas : public SceneElement {
 public:
  // Shows the screen, then refreshes its page.
  void Show();
};

}  // namespace app
