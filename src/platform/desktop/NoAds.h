#pragma once
// The advertising SDK of the desktop build, which has none: it says so once in the log,
// initialises at once, and every banner and interstitial load fails with "no advertising SDK",
// so the advert gate runs every action at once. main hands it to the app as services.ads.
#include "platform/Ads.h"

namespace platform {

class NoAds : public AdsSdk {
 public:
  NoAds();

  void SetRaiseAdEventsOnMainThread(bool) override {}
  void Initialize(std::function<void()> done) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                           BannerPosition position) override;
  void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                        InterstitialLoaded done) override;

  static constexpr const char* kNoSdk = "no advertising SDK";
};

}  // namespace platform
