/*
 * Each handler hides the menu, then takes what it needs from the scene: an address for OpenLink,
 * the house-ad controller or the information dialog. Where that controller or dialog is absent,
 * the click just closes the menu.
 */
#include "app/screens/menu/MenuCanvas.h"

#include "app/core/Addresses.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "app/screens/menu/OpenLink.h"
#include "app/services/OstrelAdController.h"
#include "engine/GameObject.h"

namespace app {

void MenuCanvas::Hide() { scene().screens().Close(gameObject()); }

void MenuCanvas::ClickButtonMoreFromUs() {
  Hide();
  const Scene& root = scene();
  OpenLink(root, root.services().addresses.site);
}

// The store link is built from the app id on each click; the other links are passed on as stored.
void MenuCanvas::ClickButtonRateThis() {
  Hide();
  const Scene& root = scene();
  OpenLink(root, Addresses::StoreLink(root.services().addresses.appId));
}

void MenuCanvas::ClickButtonMoreApps() {
  Hide();
  if (OstrelAdController* house = OstrelAdController::instance) {
    house->ShowAd();
    house->ShowAdPanel();
  }
}

void MenuCanvas::ClickButtonAbout() {
  Hide();
  if (InfoCanvas* info = scene().view->infoCanvas) info->ShowAboutUsInfo();
}

void MenuCanvas::ClickButtonFollowMe() {
  Hide();
  const Scene& root = scene();
  OpenLink(root, root.services().addresses.social);
}

void MenuCanvas::ClickButtonPolicy() {
  Hide();
  const Scene& root = scene();
  OpenLink(root, root.services().addresses.privacy);
}

void MenuCanvas::ClickButtonCancel() { Hide(); }

}  // namespace app
