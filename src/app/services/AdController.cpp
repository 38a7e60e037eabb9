#include "app/services/AdController.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Ads.h"

namespace app {

namespace {
// A paced interstitial needs strictly more than this many seconds since the last one.
constexpr float kPacingSeconds = 240.0f;
}  // namespace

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

void AdController::OnInterstisialsClosed() { RunAfterFunction(); }

void AdController::OnInterstisialsClicked() { RunAfterFunction(); }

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
  interstitialAd->onAdFullScreenContentClosed = [this] { OnInterstisialsClosed(); };
  interstitialAd->onAdClicked = [this] { OnInterstisialsClicked(); };
}

}  // namespace app
