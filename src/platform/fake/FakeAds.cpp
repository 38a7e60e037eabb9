#include "platform/fake/FakeAds.h"

namespace platform {

void FakeInterstitial::RaiseClosed() {
  if (onAdFullScreenContentClosed) onAdFullScreenContentClosed();
}

void FakeInterstitial::RaiseClicked() {
  if (onAdClicked) onAdClicked();
}

void FakeBanner::RaiseLoadFailed(const std::string& message) {
  if (onBannerAdLoadFailed) onBannerAdLoadFailed(AdError{message});
}

void FakeAds::Initialize(std::function<void()> done) {
  ++initializeCount;
  if (done) done();
}

std::unique_ptr<BannerView> FakeAds::CreateBanner(const std::string& unitId, BannerSize,
                                                  BannerPosition) {
  auto banner = std::make_unique<FakeBanner>();
  banner->unitId = unitId;
  banners.push_back(banner.get());
  return banner;
}

void FakeAds::LoadInterstitial(const std::string&, const AdRequest&, InterstitialLoaded done) {
  ++interstitialLoadCount;
  if (deferLoads)
    waiting_.push_back(std::move(done));
  else
    Complete(done);
}

int FakeAds::DeliverLoads() {
  // A completion may start the next load; it waits for the next delivery.
  auto loads = std::move(waiting_);
  waiting_.clear();
  for (auto& done : loads) Complete(done);
  return static_cast<int>(loads.size());
}

void FakeAds::Complete(InterstitialLoaded& done) {
  if (!done) return;
  if (failWith_) {
    done(nullptr, failWith_);
    return;
  }
  auto ad = std::make_shared<FakeInterstitial>();
  interstitials.push_back(ad);
  done(ad, std::nullopt);
}

}  // namespace platform
