// The two advertising SDKs without a network: the desktop's, which has no adverts and says
// so, and the fake that tests use in place of a real one.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "platform/desktop/NoAds.h"
#include "platform/fake/FakeAds.h"

namespace platform {
namespace {

TEST(NoAds, SaysOnceThatThereIsNoSdkAndEveryLoadFails) {
  engine::log::Capture log;
  NoAds ads;
  ads.SetRaiseAdEventsOnMainThread(true);
  int initialised = 0;
  ads.Initialize([&] { ++initialised; });
  EXPECT_EQ(initialised, 1);

  int loads = 0;
  for (int k = 0; k < 3; ++k)
    ads.LoadInterstitial("unit", AdRequest{},
                         [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                           ++loads;
                           EXPECT_EQ(ad, nullptr);
                           ASSERT_TRUE(error.has_value());
                           EXPECT_EQ(error->ToString(), "no advertising SDK");
                         });
  EXPECT_EQ(loads, 3);

  auto banner = ads.CreateBanner("unit", BannerSize::Standard, BannerPosition::Bottom);
  ASSERT_NE(banner, nullptr);
  std::vector<std::string> failures;
  banner->onBannerAdLoadFailed = [&](const AdError& e) { failures.push_back(e.ToString()); };
  banner->LoadAd(AdRequest{});
  EXPECT_EQ(failures, std::vector<std::string>{"no advertising SDK"});

  int said = 0;
  for (const auto& line : log.lines())
    said += line.text == "Adverts: no advertising SDK on this platform";
  EXPECT_EQ(said, 1);
}

TEST(FakeAds, LoadsEndAsToldAtOnceOrWhenDelivered) {
  FakeAds ads;
  std::vector<std::string> results;
  auto record = [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
    results.push_back(ad ? "ad" : "error: " + (error ? error->ToString() : std::string("none")));
  };
  ads.LoadInterstitial("unit", AdRequest{}, record);
  ads.FailLoads("offline");
  ads.LoadInterstitial("unit", AdRequest{}, record);
  ads.deferLoads = true;
  ads.SucceedLoads();
  ads.LoadInterstitial("unit", AdRequest{}, record);
  EXPECT_EQ(results.size(), 2u) << "a deferred load waits";
  EXPECT_EQ(ads.DeliverLoads(), 1);
  EXPECT_EQ(results, (std::vector<std::string>{"ad", "error: offline", "ad"}));
  EXPECT_EQ(ads.interstitialLoadCount, 3);
  ASSERT_EQ(ads.interstitials.size(), 2u);

  FakeInterstitial& ad = *ads.interstitials.back();
  EXPECT_TRUE(ad.CanShowAd());
  int closed = 0, clicked = 0;
  ad.onAdFullScreenContentClosed = [&] { ++closed; };
  ad.onAdClicked = [&] { ++clicked; };
  ad.RaiseClicked();
  ad.RaiseClosed();
  EXPECT_EQ(closed + clicked, 2);
  ad.Destroy();
  EXPECT_FALSE(ad.CanShowAd()) << "a destroyed advert cannot show";
}

}  // namespace
}  // namespace platform
