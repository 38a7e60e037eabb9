#include "platform/desktop/NoAds.h"

#include "engine/Log.h"

namespace platform {

namespace {

// A banner that never shows: each load reports the missing SDK through the failed notification,
// as a banner of a real SDK reports a failed request.
class NoBanner : public BannerView {
 public:
  void LoadAd(const AdRequest&) override {
    if (onBannerAdLoadFailed) onBannerAdLoadFailed(AdError{NoAds::kNoSdk});
  }
  void Destroy() override {}
};

}  // namespace

NoAds::NoAds() { engine::log::Info("Adverts: no advertising SDK on this platform"); }

void NoAds::Initialize(std::function<void()> done) {
  if (done) done();
}

std::unique_ptr<BannerView> NoAds::CreateBanner(const std::string&, BannerSize, BannerPosition) {
  return std::make_unique<NoBanner>();
}

void NoAds::LoadInterstitial(const std::string&, const AdRequest&, InterstitialLoaded done) {
  if (done) done(nullptr, AdError{kNoSdk});
}

}  // namespace platform
