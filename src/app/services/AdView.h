#pragma once
// Draws the adverts whose creatives the advertising SDK hands to the app (the desktop's house
// adverts; an SDK that draws its own leaves this idle). Built by BuildAdViews; each frame it
// follows the advert controller:
//  - the loaded banner's picture at the bottom centre of the window, kAdBannerWidth x
//    kAdBannerHeight canvas units, under every covering screen; a tap opens its link;
//  - a shown interstitial full screen, as a covering screen above everything (on the scene's
//    screen stack, so keys and tools leave the editor alone and its backdrop keeps the pointer
//    from the model): a tap on the picture opens the link and ends the advert (clicked, then
//    closed), the close button ends it (closed). The advert's notifications run the gate's
//    action after the screen is down, so the action may open a screen of its own.
// Links are opened only through services.links.
#include <memory>

#include "app/core/SceneElement.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}
namespace platform {
class InterstitialAd;
}

namespace app {

class AdController;

class AdView : public SceneElement {
 public:
  AdController* ad = nullptr;                      // set by the scene
  engine::GameObject* banner = nullptr;            // "bannerAd": picture and tap zone
  engine::ui::Image* bannerImage = nullptr;        // on `banner`
  engine::GameObject* interstitial = nullptr;      // "interstitialAd": the covering screen
  engine::ui::Image* interstitialImage = nullptr;  // the picture, also the tap zone

  void ClickBanner();
  void ClickInterstitial();
  void ClickInterstitialClose();

  // The interstitial on screen, or null.
  const platform::InterstitialAd* presented() const { return presented_.get(); }

 protected:
  void OnUpdate() override;

 private:
  void FollowBanner();
  void FollowInterstitial();
  void Present(std::shared_ptr<platform::InterstitialAd> ad);
  // Takes the screen down and hands back the advert that was on it.
  std::shared_ptr<platform::InterstitialAd> Dismiss();
  // Sizes the picture to the largest rect of its aspect that fits the screen's picture area.
  void FitPicture();

  std::shared_ptr<platform::InterstitialAd> presented_;
};

}  // namespace app
