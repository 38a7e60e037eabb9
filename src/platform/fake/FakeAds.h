#pragma once
// The advertising SDK for tests: nothing is shown, but a test decides whether loads succeed or
// fail (at once, or when it delivers them), whether a loaded interstitial can show, and when
// the shown advert is clicked or closed. The advert gate's and the loading's tests use it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ads.h"

namespace platform {

// An interstitial whose readiness the test sets; it counts what the app asks of it.
class FakeInterstitial : public InterstitialAd {
 public:
  bool canShow = true;  // the SDK's can-show answer (false once destroyed)
  int showCount = 0;
  bool destroyed = false;

  bool CanShowAd() const override { return canShow && !destroyed; }
  void Show() override { ++showCount; }
  void Destroy() override { destroyed = true; }
  std::string ResponseInfo() const override { return "FakeInterstitial"; }

  // The SDK's notifications, as a person closing or clicking the shown advert raises them.
  void RaiseClosed();
  void RaiseClicked();
};

// A banner that counts its loads; a test fails them with RaiseLoadFailed.
class FakeBanner : public BannerView {
 public:
  std::string unitId;
  int loadCount = 0;
  bool destroyed = false;

  void LoadAd(const AdRequest&) override { ++loadCount; }
  void Destroy() override { destroyed = true; }
  void RaiseLoadFailed(const std::string& message);
};

class FakeAds : public AdsSdk {
 public:
  // How the next interstitial loads end. Succeeding is the default.
  void SucceedLoads() { failWith_.reset(); }
  void FailLoads(std::string message) { failWith_ = AdError{std::move(message)}; }
  // When true, loads wait for DeliverLoads (as a network would); otherwise they end at once.
  bool deferLoads = false;
  // Ends every waiting load as SucceedLoads/FailLoads say; returns how many ended.
  int DeliverLoads();

  void SetRaiseAdEventsOnMainThread(bool onMainThread) override { mainThread = onMainThread; }
  void Initialize(std::function<void()> done) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                           BannerPosition position) override;
  void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                        InterstitialLoaded done) override;

  bool mainThread = false;
  int initializeCount = 0;
  int interstitialLoadCount = 0;
  // Every interstitial handed out, oldest first.
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
  // Every banner created (owned by the app), oldest first.
  std::vector<FakeBanner*> banners;

 private:
  void Complete(InterstitialLoaded& done);

  std::optional<AdError> failWith_;
  std::vector<InterstitialLoaded> waiting_;
};

}  // namespace platform
