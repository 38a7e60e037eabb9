#pragma once
// The partner-apps screen that the toolbar's partner button opens (at once, no advert): the
// store pages of our three partner apps. Every button's click sounds (its builder plays it),
// then its handler closes the screen (off the screen stack) and then opens its app's page.
#include <cstddef>

#include "app/core/SceneElement.h"

namespace app {

class PartnerAppsCanvas : public SceneElement {
 public:
  void ClickButtonQuillon();
  void ClickButtonMarrowby();
  void ClickButtonDunselk();
  void ClickButtonCancel();

  // Hides the screen (off the screen stack).
  void Hide();

 private:
  // The store page of partner app `index` (0 to 2, as in services.addresses.partnerAppIds).
  void OpenPartner(std::size_t index);
};

}  // namespace app
