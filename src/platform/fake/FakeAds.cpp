/*
 * Stands in for an advert network whose answers the test controls. A load request is counted, then
 * either queued until DeliverLoads or completed on the spot; both paths end in Complete, which
 * picks failure or a new interstitial. The Raise methods replay the SDK's notifications through
 * whatever handlers the app has set.
 */
#include "platform/fake/FakeAds.h"

#include <utility>

namespace platform {

void FakeInterstitial::Show() {
  // Counted even when nothing is presented, as without a creative or after Destroy.
  ++showCount;
  if (creative && !destroyed) presenting = true;
}

void FakeInterstitial::Destroy() {
  destroyed = true;
  presenting = false;
}

void FakeInterstitial::ReportClosed() {
  // Cleared first, so the closed handler already sees the advert as gone.
  presenting = false;
  RaiseClosed();
}

void FakeInterstitial::RaiseClosed() {
  // A copy: the handler may replace itself.
  if (auto handler = onAdFullScreenContentClosed) handler();
}

void FakeInterstitial::RaiseClicked() {
  if (auto handler = onAdClicked) handler();
}

void FakeBanner::Destroy() {
  destroyed = true;
  creative.reset();
}

void FakeBanner::RaiseLoadFailed(const std::string& message) {
  if (auto handler = onBannerAdLoadFailed) handler(AdError{message});
}

void FakeBanner::RaiseLoaded(std::optional<AdCreative> loaded) {
  // Without an argument the banner keeps its earlier creative.
  if (loaded) creative = std::move(loaded);
  if (auto handler = onBannerAdLoaded) handler();
}

void FakeAds::Initialize(std::function<void()> done) {
  ++initializeCount;
  if (done) done();
}

std::unique_ptr<BannerView> FakeAds::CreateBanner(const std::string& unitId, BannerSize,
                                                  BannerPosition) {
  auto banner = std::make_unique<FakeBanner>();
  banner->unitId = unitId;
  // A borrowed pointer, valid only while the app keeps the banner.
  banners.push_back(banner.get());
  return banner;
}

void FakeAds::LoadInterstitial(const std::string& unitId, const AdRequest&,
                               InterstitialLoaded done) {
  ++interstitialLoadCount;
  interstitialUnits.push_back(unitId);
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
  // The outcome is read at completion, so a FailLoads call made after the request still applies to
  // a waiting load.
  if (failWith_) {
    done(nullptr, failWith_);
    return;
  }
  auto ad = std::make_shared<FakeInterstitial>();
  ad->creative = creative;
  // Recorded before the callback, which may look it up.
  interstitials.push_back(ad);
  done(ad, std::nullopt);
}

}  // namespace platform
