#include "app/services/AdController.h"

#include <optional>
#include <utility>

#include "app/core/Scene.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Ads.h"

namespace app {

namespace {
// A paced interstitial needs strictly more than this many seconds since the last one.
constexpr float kPacingSeconds = 240.0f;
// Every retry and every reload waits this long.
constexpr float kRetrySeconds = 3.0f;
// The banner retries after failures 1 to 9; the 10th and later start the cross-promotion.
// Interstitials retry after failures 1 to 9 in a row; the 10th ends them until restart.
constexpr int kMaxRetries = 9;
}  // namespace

void AdController::OnStart() {
  const AppServices& services = scene().services();
  BOTTOM_BANNER_ID = services.addresses.bannerUnit;
  MAIN_INTERSTITIAL_ID = services.addresses.interstitialUnit;
  ads_ = services.ads;
  if (!ads_) {
    engine::log::Info("Adverts: no advertising SDK; every action runs at once");
    return;
  }
  ads_->SetRaiseAdEventsOnMainThread(true);
  ads_->Initialize([] {});
  LoadBanner();
  LoadInterstitial();
}

void AdController::After(float seconds, std::function<void()> fn) {
  world().timers().After(world().time().time(), seconds, std::move(fn));
}

void AdController::LoadBanner() {
  if (!ads_) return;
  bannerAd = ads_->CreateBanner(BOTTOM_BANNER_ID, platform::BannerSize::Standard,
                                platform::BannerPosition::Bottom);
  if (!bannerAd) return;
  bannerAd->onBannerAdLoadFailed = [this](const platform::AdError& e) { OnBannerAdLoadFailed(e); };
  LoadAdForBanner();
}

void AdController::LoadAdForBanner() {
  if (bannerAd) bannerAd->LoadAd(platform::AdRequest{});
}

void AdController::OnBannerAdLoadFailed(const platform::AdError&) {
  ++bannerRetryCounter;
  if (bannerRetryCounter > kMaxRetries) {
    LoadCrossedPromotionBannerAd();
    return;
  }
  engine::log::Error("Banner : Retry again ({}) in 3 seconds", bannerRetryCounter);
  After(kRetrySeconds, [this] { LoadAdForBanner(); });
}

void AdController::LoadInterstitial() {
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  if (!ads_) return;
  ads_->LoadInterstitial(
      MAIN_INTERSTITIAL_ID, platform::AdRequest{},
      [this](std::shared_ptr<platform::InterstitialAd> ad, std::optional<platform::AdError> error) {
        OnInterstitialLoaded(std::move(ad), error ? &*error : nullptr);
      });
}

void AdController::OnInterstitialLoaded(std::shared_ptr<platform::InterstitialAd> ad,
                                        const platform::AdError* error) {
  if (!ad || error) {
    // The error text comes from the SDK, and through it from a server.
    engine::log::Error("Interstitial ad failed to load an ad {}",
                       error ? engine::log::Escaped(error->ToString()) : std::string());
    ++interstitialRetryCounter;
    if (interstitialRetryCounter > kMaxRetries) return;
    engine::log::Error("Int : Retry again ({}) in 3 seconds", interstitialRetryCounter);
    After(kRetrySeconds, [this] { LoadInterstitial(); });
    return;
  }
  engine::log::Info("Interstitial ad loaded with response : {}",
                    engine::log::Escaped(ad->ResponseInfo()));
  UseInterstitial(std::move(ad));
  interstitialRetryCounter = 0;
}

bool AdController::InterstitialsAdReady() const {
  return interstitialAd && interstitialAd->CanShowAd();
}

bool AdController::ShowInterstitialIfReady(AfterInterstitialFunction f) {
  if (!InterstitialsAdReady()) {
    if (f) f();
    // After the action, so the line follows whatever the action itself logs.
    engine::log::Info("Interstitial is not ready. Not show.");
    return false;
  }
  const float now = world().time().time();
  if (now - lastInterstitial > kPacingSeconds) {
    afterInterstitialFunction = std::move(f);
    // Armed before Show: an SDK may report the close from inside it.
    afterFunctionPending_ = true;
    engine::log::Info("Interstitial is ready. Show!");
    interstitialAd->Show();
    lastInterstitial = now;
    return true;
  }
  if (f) f();
  return false;
}

void AdController::ShowInterstitialWithFunction(AfterInterstitialFunction f) {
  if (!InterstitialsAdReady()) {
    if (f) f();
    return;
  }
  afterInterstitialFunction = std::move(f);
  afterFunctionPending_ = true;
  interstitialAd->Show();
  lastInterstitial = world().time().time();
}

void AdController::ShowTriggeredAd() {
  afterInterstitialFunction = nullptr;
  afterFunctionPending_ = false;
  if (InterstitialsAdReady()) interstitialAd->Show();
}

void AdController::OnInterstitialsClosed() {
  RunAfterFunction();
  After(kRetrySeconds, [this] { LoadInterstitial(); });
}

void AdController::OnInterstitialsClicked() {
  RunAfterFunction();
  After(kRetrySeconds, [this] { LoadInterstitial(); });
}

void AdController::RunAfterFunction() {
  // A click and then a close of the same advert must not run the user's action twice (a
  // second toggle of the clothing layer would undo the first).
  if (!afterFunctionPending_ || !afterInterstitialFunction) return;
  afterFunctionPending_ = false;
  // A copy: the action may hand a new one to the gate, replacing the stored one mid-call.
  AfterInterstitialFunction action = afterInterstitialFunction;
  action();
}

void AdController::UseInterstitial(std::shared_ptr<platform::InterstitialAd> ad) {
  interstitialAd = std::move(ad);
  if (!interstitialAd) return;
  interstitialAd->onAdFullScreenContentClosed = [this] { OnInterstitialsClosed(); };
  interstitialAd->onAdClicked = [this] { OnInterstitialsClicked(); };
}

}  // namespace app
