#pragma once
// The advertising SDK for tests: a test decides whether loads succeed or fail (when it delivers
// them, as a network would, or at once), whether a loaded interstitial can show, and when the
// shown advert is clicked or closed. An interstitial or banner given a creative behaves as the
// desktop's house adverts do: the app's advert views draw it. The advert gate's, the loading's
// and the advert views' tests use it.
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
  // Set: the app draws this advert, presented from Show() until it is closed or destroyed.
  std::optional<AdCreative> creative;
  bool presenting = false;

  bool CanShowAd() const override { return canShow && !destroyed; }
  void Show() override;
  void Destroy() override;
  std::string ResponseInfo() const override { return "FakeInterstitial"; }
  const AdCreative* Creative() const override { return creative ? &*creative : nullptr; }
  bool Presenting() const override { return presenting; }
  void ReportClicked() override { RaiseClicked(); }
  void ReportClosed() override;

  // The SDK's notifications, as a person closing or clicking the shown advert raises them.
  void RaiseClosed();
  void RaiseClicked();
};

// A banner that counts its loads; a test ends them with RaiseLoaded or RaiseLoadFailed.
class FakeBanner : public BannerView {
 public:
  std::string unitId;
  int loadCount = 0;
  bool destroyed = false;
  // Shown by the app once RaiseLoaded has been called with it.
  std::optional<AdCreative> creative;

  void LoadAd(const AdRequest&) override { ++loadCount; }
  void Destroy() override;
  const AdCreative* Creative() const override { return creative ? &*creative : nullptr; }
  void RaiseLoadFailed(const std::string& message);
  void RaiseLoaded(std::optional<AdCreative> loaded = std::nullopt);
};

class FakeAds : public AdsSdk {
 public:
  // How the next interstitial loads end. Succeeding is the default.
  void SucceedLoads() { failWith_.reset(); }
  void FailLoads(std::string message) { failWith_ = AdError{std::move(message)}; }
  // Loads wait for DeliverLoads (as a network would) unless this is false, when they end at
  // once. Waiting is the default, so that a test that never delivers has no advert loaded.
  bool deferLoads = true;
  // Ends every waiting load as SucceedLoads/FailLoads say; returns how many ended.
  int DeliverLoads();
  std::size_t waitingLoads() const { return waiting_.size(); }
  // Loaded interstitials get this creative (none: the SDK would draw them itself).
  std::optional<AdCreative> creative;

  void SetRaiseAdEventsOnMainThread(bool onMainThread) override { mainThread = onMainThread; }
  void Initialize(std::function<void()> done) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                           BannerPosition position) override;
  void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                        InterstitialLoaded done) override;

  bool mainThread = false;
  int initializeCount = 0;
  int interstitialLoadCount = 0;
  // The unit of every interstitial load, in order.
  std::vector<std::string> interstitialUnits;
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
