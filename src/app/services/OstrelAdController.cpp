/*
 * Shows one promoted app in a panel and opens its store link. ShowAd picks the entry, ShowAdPanel
 * copies that entry's title and picture into the panel, and GoToAppLink builds the link from the
 * same index. The panel opens and closes through the scene's screen stack, so without a scene root
 * these calls leave it as it is.
 */
#include "app/services/OstrelAdController.h"

#include <cstddef>

#include "app/core/Addresses.h"
#include "app/core/Scene.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Links.h"

namespace app {

OstrelAdController* OstrelAdController::instance = nullptr;

// A switched-off duplicate must not clear the pointer to the first controller, hence the
// comparison.
OstrelAdController::~OstrelAdController() {
  if (instance == this) instance = nullptr;
}

void OstrelAdController::OnCreate() {
  if (instance && instance != this) {
    engine::log::Info("A second house-ad controller ({}) is switched off",
                      engine::log::Escaped(gameObject().name()));
    SetEnabled(false);
    gameObject().SetActive(false);
    return;
  }
  instance = this;
  scene_ = world().FindObjectOfType<Scene>(true);
}

// The sign is tested as well because a negative index turns into a huge one in the cast. With one
// id, one title and no picture, index 0 is refused.
bool OstrelAdController::Selected() const {
  const auto k = static_cast<std::size_t>(appIndex_);
  return appIndex_ >= 0 && k < appIds.size() && k < appInstallTitles.size() && k < appImages.size();
}

void OstrelAdController::ShowAd() {
  appIndex_ = 0;
  CheckAppInstalled();
}

// Whether the selected app is on the device already is not asked (the desktop cannot tell, and
// nothing would skip it): the lookup decides nothing.
void OstrelAdController::CheckAppInstalled() {}

void OstrelAdController::ShowAdPanel() {
  if (!Selected()) {
    engine::log::Error("House ad: no promoted app at {}", appIndex_);
    return;
  }
  const auto k = static_cast<std::size_t>(appIndex_);
  if (appTitle) appTitle->text = appInstallTitles[k];
  if (appImage) appImage->sprite = appImages[k];
  if (ostrelAdPanel && scene_) scene_->screens().Open(*ostrelAdPanel);
}

void OstrelAdController::CloseAdPanel() {
  if (ostrelAdPanel && scene_) scene_->screens().Close(*ostrelAdPanel);
}

// Needs just the id list, not a matching title or picture. The panel closes even when the link
// could not be opened.
void OstrelAdController::GoToAppLink() {
  if (appIndex_ >= 0 && static_cast<std::size_t>(appIndex_) < appIds.size() && scene_) {
    const std::string link = Addresses::StoreLink(appIds[static_cast<std::size_t>(appIndex_)]);
    platform::Links* links = scene_->services().links;
    if (!links)
      engine::log::Info("House ad: no way to open {}", engine::log::Escaped(link));
    else if (engine::Status s = links->OpenUrl(link); !s)
      engine::log::Error("House ad: {} not opened: {}", engine::log::Escaped(link),
                         engine::log::Escaped(s.message()));
  }
  CloseAdPanel();
}

}  // namespace app
