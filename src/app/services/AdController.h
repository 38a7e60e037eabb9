#pragma once
// The advert controller, held by the root controller as `ad` (created with the toolbar):
//  - the gate through which toolbar actions pass: an action runs at once, or after an
//    interstitial that is shown first when one is loaded and more than 240 seconds have passed
//    since the last one; the interstitial's closed and clicked notifications run the stored
//    action, at most once per shown interstitial;
//  - the loading, from its start: the SDK is initialised, the bottom banner created and loaded
//    and one interstitial kept loaded. Flow:
//      1. start: main-thread notifications on, Initialize (not awaited), LoadBanner, then
//         LoadInterstitial;
//      2. banner failures 1 to 9 retry 3 s later ("Banner : Retry again (n) in 3 seconds");
//         the 10th and every later one start the cross-promotion banner instead;
//      3. interstitial failures retry 3 s later ("Int : Retry again (n) in 3 seconds") until
//         the 10th in a row, after which no interstitial loads until restart; a load resets the
//         count;
//      4. a shown interstitial's close and click each run the gate's action (once in all) and
//         reload 3 s later, destroying the interstitial held then.
// Without an SDK (services.ads null) nothing loads and every action passes at once. The
// adverts themselves are drawn by the SDK, or, when it hands over creatives, by AdView.
#include <functional>
#include <memory>
#include <string>

#include "app/core/SceneElement.h"

namespace platform {
class AdsSdk;
class InterstitialAd;
class BannerView;
struct AdError;
}  // namespace platform

namespace app {

class CrossedPromotionBanner;
using AfterInterstitialFunction = std::function<void()>;

class AdController : public SceneElement {
 public:
  CrossedPromotionBanner* crossedPromotionBanner = nullptr;  // set by the scene
  // Ad unit identifiers: services.addresses' "bannerUnit" and "interstitialUnit", taken at
  // start.
  std::string BOTTOM_BANNER_ID;
  std::string MAIN_INTERSTITIAL_ID;
  int interstitialRetryCounter = 0;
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

  // The interstitial's notifications (wired when an interstitial is taken into use): the
  // gate's action, then a reload 3 s later.
  void OnInterstitialsClosed();
  void OnInterstitialsClicked();
  // Takes a loaded interstitial into use and subscribes its notifications.
  void UseInterstitial(std::shared_ptr<platform::InterstitialAd> ad);

  // Creates the bottom banner and loads it.
  void LoadBanner();
  // Loads an ad into `bannerAd` (also from the 3-second retry timer).
  void LoadAdForBanner();
  // Destroys the held interstitial and loads the next (also from the 3-second timers).
  void LoadInterstitial();
  // The banner's load-failed notification: a retry, or from the 10th failure the
  // cross-promotion banner.
  void OnBannerAdLoadFailed(const platform::AdError& error);

  // Fetches the promotion feed and shows one entry, picked at random, in
  // `crossedPromotionBanner`; runs across frames (app/promotion/CrossPromotionFeed.cpp).
  void LoadCrossedPromotionBannerAd();

 protected:
  void OnStart() override;

 private:
  void RunAfterFunction();
  void OnInterstitialLoaded(std::shared_ptr<platform::InterstitialAd> ad,
                            const platform::AdError* error);
  // Runs `fn` once, `seconds` from now on the engine clock.
  void After(float seconds, std::function<void()> fn);

  platform::AdsSdk* ads_ = nullptr;    // services.ads, taken at start
  bool afterFunctionPending_ = false;  // the stored action has not run for this showing
};

}  // namespace app
