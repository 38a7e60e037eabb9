#include "app/screens/menu/MenuCanvas.h"

#include "app/core/Addresses.h"
#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "app/screens/menu/OpenLink.h"
#include "app/services/OstrelAdController.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"

namespace app {

void MenuCanvas::OnCreate() { ctrl = scene().controller; }

void MenuCanvas::Hide() { scene().screens().Close(gameObject()); }

void MenuCanvas::PlayClickAndHide() {
  if (ctrl && ctrl->sound) ctrl->sound->PlayClickSound();
  Hide();
}

void MenuCanvas::ClickButtonMoreFromUs() {
  PlayClickAndHide();
  const Scene& root = scene();
  OpenLink(root, root.services().addresses.site);
}

void MenuCanvas::ClickButtonRateThis() {
  PlayClickAndHide();
  const Scene& root = scene();
  OpenLink(root, Addresses::StoreLink(root.services().addresses.appId));
}

void MenuCanvas::ClickButtonMoreApps() {
  PlayClickAndHide();
  if (OstrelAdController* house = OstrelAdController::instance) {
    house->ShowAd();
    house->ShowAdPanel();
  }
}

void MenuCanvas::ClickButtonAbout() {
  PlayClickAndHide();
  if (InfoCanvas* info = scene().view->infoCanvas) info->ShowAboutUsInfo();
}

void MenuCanvas::ClickButtonFollowMe() {
  PlayClickAndHide();
  const Scene& root = scene();
  OpenLink(root, root.services().addresses.social);
}

void MenuCanvas::ClickButtonPolicy() {
  PlayClickAndHide();
  const Scene& root = scene();
  OpenLink(root, root.services().addresses.privacy);
}

void MenuCanvas::ClickButtonCancel() { PlayClickAndHide(); }

}  // namespace app
