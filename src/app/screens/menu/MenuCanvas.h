#pragma once
// The menu that the toolbar's menu button opens (after its advert gate): the maker's web site,
// the app's own store page, the house-ad panel of our other apps, the About dialog, the
// author's social page and the privacy policy. Every button's click sounds (its builder plays
// it), then its handler closes the menu (off the screen stack) and only then does its action,
// so whatever the browser or the store does next, the menu is already gone. The rate button opens
// the same store page as the rating prompt's confirm but records nothing: the prompt keeps its own
// schedule.
#include "app/core/SceneElement.h"

namespace app {

class MenuCanvas : public SceneElement {
 public:
  void ClickButtonMoreFromUs();
  void ClickButtonRateThis();
  // The house-ad panel (OstrelAdController), when the scene has one.
  void ClickButtonMoreApps();
  // Leaves the About dialog open until its own button.
  void ClickButtonAbout();
  void ClickButtonFollowMe();
  void ClickButtonPolicy();
  void ClickButtonCancel();

  // Hides the menu (off the screen stack).
  void Hide();
};

}  // namespace app
