// The advert controller's loading in the whole editor with the fake advertising SDK: the
// start-up steps, the banner's nine retries and the cross-promotion load from its tenth
// failure on, the interstitial's retries until its tenth failure in a row, and the reloads 3 s
// after each close and click. The clock moves by whole seconds, so each 3-second timer lands
// on an exact frame.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/ToolbarTestHarness.h"

using testing_app::ToolbarHarness;

namespace {

// The error lines that start with `prefix`, in order.
std::vector<std::string> LinesStarting(const engine::log::Capture& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const engine::log::Line& line : log.lines())
    if (line.level == engine::log::Level::Error && line.text.rfind(prefix, 0) == 0)
      out.push_back(line.text);
  return out;
}

// Requests of the cross-promotion feed so far.
int FeedLoads(const ToolbarHarness& h) {
  int n = 0;
  for (const auto& r : h.web.requests()) n += r.url.ends_with("/api/v2/ads");
  return n;
}

struct Loading : ::testing::Test {
  ToolbarHarness h;
  app::AdController& ad() { return h.ad(); }
};

}  // namespace

TEST_F(Loading, StartInitialisesTheSdkThenLoadsTheBannerAndAnInterstitial) {
  EXPECT_TRUE(h.ads.mainThread) << "notifications on the main thread";
  EXPECT_EQ(h.ads.initializeCount, 1);
  ASSERT_EQ(h.ads.banners.size(), 1u);
  EXPECT_EQ(ad().bannerAd.get(), h.ads.banners[0]);
  EXPECT_EQ(h.ads.banners[0]->unitId, ad().BOTTOM_BANNER_ID);
  EXPECT_EQ(h.ads.banners[0]->loadCount, 1);
  EXPECT_EQ(h.ads.interstitialUnits, std::vector<std::string>{ad().MAIN_INTERSTITIAL_ID});
  // The SDK's unit form: its application prefix, a 16-digit account (our placeholder), a
  // slash, 10 digits.
  const std::regex unitForm(R"(ca-app-pub-0{16}/\d{10})");
  EXPECT_TRUE(std::regex_match(ad().BOTTOM_BANNER_ID, unitForm));
  EXPECT_TRUE(std::regex_match(ad().MAIN_INTERSTITIAL_ID, unitForm));
  EXPECT_NE(ad().BOTTOM_BANNER_ID, ad().MAIN_INTERSTITIAL_ID);
  EXPECT_EQ(ad().interstitialAd, nullptr) << "nothing loaded until the SDK answers";
}

TEST(LoadingUnits, TheUnitsComeFromTheSettings) {
  testing_app::AppHarness h;
  platform::FakeAds ads;
  h.services.ads = &ads;
  h.settings.SetString("bannerUnit", "ca-app-pub-1234567890123456/1111111111");
  h.settings.SetString("interstitialUnit", "ca-app-pub-1234567890123456/2222222222");
  h.services.addresses = app::Addresses::Load(&h.settings);
  h.Frames(1);
  ASSERT_EQ(ads.banners.size(), 1u);
  EXPECT_EQ(ads.banners[0]->unitId, "ca-app-pub-1234567890123456/1111111111");
  EXPECT_EQ(ads.interstitialUnits,
            std::vector<std::string>{"ca-app-pub-1234567890123456/2222222222"});
}

TEST_F(Loading, TenBannerFailuresGiveNineRetriesThenTheCrossPromotion) {
  platform::FakeBanner& banner = *h.ads.banners[0];
  engine::log::Capture log;
  int t = 1;
  h.AdvanceTo(t);
  for (int n = 1; n <= 9; ++n) {
    banner.RaiseLoadFailed("no fill");
    EXPECT_EQ(ad().bannerRetryCounter, n);
    h.AdvanceTo(t + 2);
    EXPECT_EQ(banner.loadCount, n) << "the retry waits 3 s";
    h.AdvanceTo(t + 3);
    EXPECT_EQ(banner.loadCount, n + 1) << "retry " << n;
    t += 3;
  }
  EXPECT_EQ(FeedLoads(h), 0);
  banner.RaiseLoadFailed("no fill");
  EXPECT_EQ(FeedLoads(h), 1) << "the 10th failure starts the cross-promotion";
  h.AdvanceTo(t + 30);
  EXPECT_EQ(banner.loadCount, 10) << "and no retry";

  std::vector<std::string> expected;
  for (int n = 1; n <= 9; ++n)
    expected.push_back("Banner : Retry again (" + std::to_string(n) + ") in 3 seconds");
  EXPECT_EQ(LinesStarting(log, "Banner : "), expected);

  // Every later failure (a later load of the same banner) starts another feed load.
  banner.RaiseLoadFailed("no fill");
  EXPECT_EQ(FeedLoads(h), 2);
  EXPECT_EQ(ad().bannerRetryCounter, 11);
  EXPECT_EQ(LinesStarting(log, "Banner : ").size(), 9u);
}

TEST_F(Loading, InterstitialFailuresRetryUntilTheTenthInARowAndALoadStartsTheCountAgain) {
  engine::log::Capture log;
  h.ads.FailLoads("No fill.");
  int t = 1;
  h.AdvanceTo(t);
  // Three failures, then a load: the count starts again.
  for (int n = 1; n <= 3; ++n) {
    ASSERT_EQ(h.ads.DeliverLoads(), 1);
    EXPECT_EQ(ad().interstitialRetryCounter, n);
    h.AdvanceTo(t + 3);
    t += 3;
  }
  h.ads.SucceedLoads();
  ASSERT_EQ(h.ads.DeliverLoads(), 1);
  ASSERT_NE(ad().interstitialAd, nullptr);
  EXPECT_EQ(ad().interstitialRetryCounter, 0);
  EXPECT_TRUE(log.Contains(engine::log::Level::Info,
                           "Interstitial ad loaded with response : FakeInterstitial"));
  const std::vector<std::string> firstRun = {
      "Interstitial ad failed to load an ad No fill.", "Int : Retry again (1) in 3 seconds",
      "Interstitial ad failed to load an ad No fill.", "Int : Retry again (2) in 3 seconds",
      "Interstitial ad failed to load an ad No fill.", "Int : Retry again (3) in 3 seconds"};
  std::vector<std::string> errors;
  for (const auto& line : log.lines())
    if (line.level == engine::log::Level::Error) errors.push_back(line.text);
  EXPECT_EQ(errors, firstRun);

  // Shown and closed: the reload 3 s later destroys it; then ten failures in a row.
  ASSERT_TRUE(ad().ShowInterstitialIfReady([] {}));
  h.ads.interstitials.back()->RaiseClosed();
  h.ads.FailLoads("No fill.");
  h.AdvanceTo(t + 3);
  t += 3;
  EXPECT_TRUE(h.ads.interstitials.back()->destroyed);
  EXPECT_EQ(ad().interstitialAd, nullptr);
  for (int n = 1; n <= 10; ++n) {
    ASSERT_EQ(h.ads.DeliverLoads(), 1) << "load " << n;
    h.AdvanceTo(t + 3);
    t += 3;
  }
  EXPECT_EQ(ad().interstitialRetryCounter, 10);
  EXPECT_EQ(LinesStarting(log, "Int : Retry again (9)").size(), 1u);
  EXPECT_TRUE(LinesStarting(log, "Int : Retry again (10)").empty());
  h.AdvanceTo(t + 600);
  EXPECT_EQ(h.ads.waitingLoads(), 0u) << "no interstitial until a restart";

  // Every gated action now runs at once.
  int runs = 0;
  EXPECT_FALSE(ad().ShowInterstitialIfReady([&runs] { ++runs; }));
  ad().ShowInterstitialWithFunction([&runs] { ++runs; });
  EXPECT_EQ(runs, 2);
}

TEST_F(Loading, ClickThenCloseScheduleTwoReloadsEachDestroyingTheAdvertHeldThen) {
  ASSERT_EQ(h.ads.DeliverLoads(), 1);
  const auto first = h.ads.interstitials.back();
  int runs = 0;
  h.AdvanceTo(10);
  ASSERT_TRUE(ad().ShowInterstitialIfReady([&runs] { ++runs; }));
  first->RaiseClicked();
  h.AdvanceTo(11);
  first->RaiseClosed();
  EXPECT_EQ(runs, 1) << "the action runs once for the two notifications";
  const int loads = h.ads.interstitialLoadCount;

  h.AdvanceTo(13);  // 3 s after the click
  EXPECT_TRUE(first->destroyed);
  EXPECT_EQ(h.ads.interstitialLoadCount, loads + 1);
  ASSERT_EQ(h.ads.DeliverLoads(), 1);
  const auto second = h.ads.interstitials.back();
  EXPECT_EQ(ad().interstitialAd, second);

  h.AdvanceTo(14);  // 3 s after the close
  EXPECT_TRUE(second->destroyed) << "the close's reload destroys the advert held then";
  EXPECT_EQ(h.ads.interstitialLoadCount, loads + 2);
  ASSERT_EQ(h.ads.DeliverLoads(), 1);
  EXPECT_EQ(ad().interstitialAd, h.ads.interstitials.back());
  EXPECT_TRUE(ad().InterstitialsAdReady());
}

TEST_F(Loading, TheSdksErrorTextIsLoggedSafely) {
  engine::log::Capture log;
  h.ads.FailLoads("bad\x1b]0;owned\x07 reply");
  ASSERT_EQ(h.ads.DeliverLoads(), 1);
  const std::vector<std::string> lines =
      LinesStarting(log, "Interstitial ad failed to load an ad ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find('\x1b'), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("owned"), std::string::npos);
}

TEST(LoadingWithoutSdk, NothingLoadsAndEveryActionRunsAtOnce) {
  testing_app::AppHarness h;  // services.ads stays null
  engine::log::Capture log;
  h.Frames(3);
  app::AdController& ad = *h.sceneRoot().controller->ad;
  EXPECT_EQ(ad.bannerAd, nullptr);
  EXPECT_EQ(ad.interstitialAd, nullptr);
  int runs = 0;
  EXPECT_FALSE(ad.ShowInterstitialIfReady([&runs] { ++runs; }));
  ad.OnInterstitialsClosed();  // a stray notification: nothing to reload with
  h.Frames(300);
  EXPECT_EQ(runs, 1);
}
