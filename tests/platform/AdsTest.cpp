// The fake advertising SDK that the app's tests use in place of a real one: loads that wait
// for delivery (the default) or end at once, and the notifications a person's close and click
// raise, for adverts the SDK draws and for those it hands to the app to draw.
#include <gtest/gtest.h>

#include "engine/image/Image.h"
#include "platform/fake/FakeAds.h"

namespace platform {
namespace {

TEST(FakeAds, LoadsWaitForDeliveryUnlessToldToEndAtOnce) {
  FakeAds ads;
  std::vector<std::string> results;
  auto record = [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
    results.push_back(ad ? "ad" : "error: " + (error ? error->ToString() : std::string("none")));
  };
  ads.LoadInterstitial("unit", AdRequest{}, record);
  EXPECT_TRUE(results.empty()) << "a load waits for delivery by default";
  EXPECT_EQ(ads.DeliverLoads(), 1);
  ads.deferLoads = false;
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

TEST(FakeAds, AnAdvertWithACreativeIsPresentedFromShowUntilClosedOrDestroyed) {
  FakeAds ads;
  ads.deferLoads = false;
  ads.creative = AdCreative{std::make_shared<engine::Image>(4, 4), "https://example.org/"};
  ads.LoadInterstitial("unit", AdRequest{}, [](std::shared_ptr<InterstitialAd>, auto) {});
  ads.LoadInterstitial("unit", AdRequest{}, [](std::shared_ptr<InterstitialAd>, auto) {});
  ASSERT_EQ(ads.interstitials.size(), 2u);
  for (const bool destroy : {false, true}) {
    FakeInterstitial& ad = *ads.interstitials[destroy ? 1 : 0];
    ASSERT_NE(ad.Creative(), nullptr);
    int closed = 0;
    ad.onAdFullScreenContentClosed = [&] { ++closed; };
    EXPECT_FALSE(ad.Presenting());
    ad.Show();
    EXPECT_TRUE(ad.Presenting());
    destroy ? ad.Destroy() : ad.ReportClosed();
    EXPECT_FALSE(ad.Presenting());
    EXPECT_EQ(closed, destroy ? 0 : 1) << "a destroyed advert reports no close";
  }

  FakeBanner banner;
  int loaded = 0;
  banner.onBannerAdLoaded = [&] { ++loaded; };
  EXPECT_EQ(banner.Creative(), nullptr);
  banner.RaiseLoaded(*ads.creative);
  EXPECT_EQ(loaded, 1);
  ASSERT_NE(banner.Creative(), nullptr);
  EXPECT_EQ(banner.Creative()->link, "https://example.org/");
  banner.Destroy();
  EXPECT_EQ(banner.Creative(), nullptr);
}

}  // namespace
}  // namespace platform
