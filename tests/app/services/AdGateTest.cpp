// The advert gate in the whole editor with a fake advertising SDK: the 240-second pacing on
// the engine clock, the order of the action and the log line when nothing is loaded, the
// triggered and the with-function paths, and the stored action run once per shown advert. A
// close or click reloads 3 s later (destroying the advert shown); the fake SDK's loads wait
// until a test delivers them.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "support/ToolbarTestHarness.h"

using testing_app::ToolbarHarness;

namespace {

struct Gate : ::testing::Test {
  ToolbarHarness h;
  int runs = 0;
  app::AfterInterstitialFunction action = [this] { ++runs; };
  app::AdController& ad() { return h.ad(); }
  // The interstitial that the reloads brought in once delivered.
  platform::FakeInterstitial& DeliverReloads() {
    h.ads.DeliverLoads();
    return *h.ads.interstitials.back();
  }
};

}  // namespace

TEST_F(Gate, FirstActionShowsALoadedInterstitialAndTheNextWithin240SecondsRunsAtOnce) {
  platform::FakeInterstitial& fake = h.LoadInterstitial();
  h.AdvanceTo(5.0);
  engine::log::Capture log;
  EXPECT_TRUE(ad().ShowInterstitialIfReady(action));
  EXPECT_EQ(fake.showCount, 1);
  EXPECT_EQ(runs, 0) << "the action waits for the advert";
  EXPECT_FLOAT_EQ(ad().lastInterstitial, 5.0f);
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "Interstitial is ready. Show!"));
  fake.RaiseClosed();
  EXPECT_EQ(runs, 1);

  h.AdvanceTo(105.0);
  EXPECT_FALSE(ad().ShowInterstitialIfReady(action));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(fake.showCount, 1);
  EXPECT_FLOAT_EQ(ad().lastInterstitial, 5.0f);
}

TEST_F(Gate, PacingNeedsStrictlyMoreThan240Seconds) {
  platform::FakeInterstitial& fake = h.LoadInterstitial();
  h.AdvanceTo(1000.0);
  struct Case {
    float last;
    bool shows;
  };
  for (const Case& c : {Case{760.0f, false}, Case{760.5f, false}, Case{759.5f, true}}) {
    ad().lastInterstitial = c.last;
    const int shown = fake.showCount, ran = runs;
    EXPECT_EQ(ad().ShowInterstitialIfReady(action), c.shows) << 1000.0f - c.last;
    EXPECT_EQ(fake.showCount - shown, c.shows ? 1 : 0);
    EXPECT_EQ(runs - ran, c.shows ? 0 : 1);
    EXPECT_FLOAT_EQ(ad().lastInterstitial, c.shows ? 1000.0f : c.last);
  }
}

TEST_F(Gate, WithNothingReadyTheActionRunsFirstAndTheLineFollows) {
  // Nothing loaded, then loaded but the SDK says it cannot show.
  for (bool loaded : {false, true}) {
    if (loaded) h.LoadInterstitial().canShow = false;
    EXPECT_FALSE(ad().InterstitialsAdReady());
    engine::log::Capture log;
    EXPECT_FALSE(ad().ShowInterstitialIfReady([] { engine::log::Info("the action ran"); }));
    const std::vector<engine::log::Line> expected = {
        {engine::log::Level::Info, "the action ran"},
        {engine::log::Level::Info, "Interstitial is not ready. Not show."}};
    EXPECT_EQ(log.lines(), expected) << (loaded ? "cannot show" : "none loaded");
    EXPECT_FLOAT_EQ(ad().lastInterstitial, -1000.0f);
  }
}

TEST_F(Gate, TriggeredAdIgnoresPacingRunsNothingAndLeavesThePacingClock) {
  platform::FakeInterstitial& fake = h.LoadInterstitial();
  h.AdvanceTo(10.0);
  ASSERT_TRUE(ad().ShowInterstitialIfReady(action));  // shown, its action not yet run
  h.AdvanceTo(20.0);
  ad().ShowTriggeredAd();
  EXPECT_EQ(fake.showCount, 2) << "10 s after the last one";
  fake.RaiseClosed();
  fake.RaiseClicked();
  EXPECT_EQ(runs, 0) << "the triggered advert drops the waiting action";
  EXPECT_FLOAT_EQ(ad().lastInterstitial, 10.0f);

  // The next paced advert counts from the paced one, not from the triggered one.
  h.AdvanceTo(25.0);
  EXPECT_TRUE(fake.destroyed) << "reloaded 3 s after the close";
  platform::FakeInterstitial& next = DeliverReloads();
  h.AdvanceTo(250.0);
  EXPECT_FALSE(ad().ShowInterstitialIfReady(action));
  h.AdvanceTo(251.0);
  EXPECT_TRUE(ad().ShowInterstitialIfReady(action));
  EXPECT_EQ(next.showCount, 1);
}

TEST_F(Gate, WithFunctionPathShowsWithoutPacingAndRestartsThePacingClock) {
  ad().ShowInterstitialWithFunction(action);
  EXPECT_EQ(runs, 1) << "nothing ready: the action runs at once";

  platform::FakeInterstitial& fake = h.LoadInterstitial();
  h.AdvanceTo(300.0);
  ASSERT_TRUE(ad().ShowInterstitialIfReady(action));
  h.AdvanceTo(305.0);
  ad().ShowInterstitialWithFunction(action);
  EXPECT_EQ(fake.showCount, 2) << "5 s after a paced one";
  EXPECT_FLOAT_EQ(ad().lastInterstitial, 305.0f);
  fake.RaiseClosed();
  EXPECT_EQ(runs, 2);
  h.AdvanceTo(310.0);
  DeliverReloads();

  h.AdvanceTo(544.0);  // 244 s after the paced one, 239 s after the save screen's
  EXPECT_FALSE(ad().ShowInterstitialIfReady(action));
  h.AdvanceTo(546.0);
  EXPECT_TRUE(ad().ShowInterstitialIfReady(action));
}

TEST_F(Gate, AClickThenACloseRunTheActionOnceAndTheNextAdvertRunsItsOwn) {
  platform::FakeInterstitial& fake = h.LoadInterstitial();
  ASSERT_TRUE(ad().ShowInterstitialIfReady(action));
  fake.RaiseClicked();
  EXPECT_EQ(runs, 1);
  fake.RaiseClosed();
  EXPECT_EQ(runs, 1);

  int otherRuns = 0;
  h.AdvanceTo(400.0);
  platform::FakeInterstitial& next = DeliverReloads();
  ASSERT_TRUE(ad().ShowInterstitialIfReady([&] { ++otherRuns; }));
  next.RaiseClosed();
  next.RaiseClicked();
  EXPECT_EQ(otherRuns, 1);
  EXPECT_EQ(runs, 1);
}

TEST_F(Gate, AnActionThatPassesTheGateAgainWhileItRunsIsSafe) {
  // A follow-up may itself go through the gate (and replace the stored action mid-call).
  platform::FakeInterstitial& fake = h.LoadInterstitial();
  int inner = 0;
  ASSERT_TRUE(ad().ShowInterstitialIfReady([&] {
    ad().ShowInterstitialIfReady([&] { ++inner; });
    ++runs;
  }));
  fake.RaiseClosed();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(inner, 1) << "within 240 s: the inner action ran at once";
}
