#pragma once
// The advert gate through which toolbar actions pass: an action runs at once, or after an
// interstitial that is shown first when one is loaded and more than 240 seconds have passed
// since the last one. The interstitial's closed and clicked notifications run the stored
// action, at most once per shown interstitial. Loading (with retries) comes with the SDK
// integration; until an interstitial is loaded every action passes at once.
#include <functional>
#include <memory>
#include <string>

#include "app/core/SceneElement.h"

namespace platform {
class InterstitialAd;
class BannerView;
}  // namespace platform

namespace app {

class CrossedPromotionBanner;
using AfterInterstitialFunction = std::function<void()>;

class AdController : public SceneElement {
 public:
  CrossedPromotionBanner* crossedPromotionBanner = nullptr;  // set by the scene
  // Ad unit identifiers (the SDK's test units; configurable later).
  std::string BOTTOM_BANNER_ID = "ca-app-pub-3940256099942544/6300978111";
  std::string MAIN_INTERSTITIAL_ID = "ca-app-pub-3940256099942544/1033173712";
  int intersticialRetryCounter = 0;
  float lastInterstitial = -1000.0f;  // engine clock when the last paced interstitial showed
  std::shared_ptr<platform::InterstitialAd> interstitialAd;
  int bannerRetryCounter = 0;
  std::unique_ptr<platform::BannerView> bannerAd;
  AfterInterstitialFunction afterInterstitialFunction;

  // Shows a ready interstitial when more than 240 s passed since the last, keeping `f` for
  // its close; otherwise runs `f` at once. True when an interstitial was shown.
  bool ShowInterstitialIfReady(AfterInterstitialFunction f);
  // No pacing: shows a ready interstitial (keeping `f`), else runs `f` at once.
  void ShowInterstitialWithFunction(AfterInterstitialFunction f);
  bool InterstitialsAdReady() const;
  // Shows a ready interstitial with no action after it; pacing untouched.
  void ShowTriggeredAd();

  // The interstitial's notifications (wired when an interstitial is taken into use).
  void OnInterstisialsClosed();
  void OnInterstisialsClicked();
  // Takes a loaded interstitial into use and subscribes its notifications.
  void UseInterstitial(std::shared_ptr<platform::InterstitialAd> ad);

  // Fetches the promotion feed and shows one entry, picked at random, in
  // `crossedPromotionBanner`; runs across frames (app/promotion/CrossPromotionFeed.cpp).
  void LoadCrossedPromotionBannerAd();

 private:
  void RunAfterFunction();
  bool afterFunctionPending_ = false;  // the stored action has not run for this showing
};

}  // namespace app
