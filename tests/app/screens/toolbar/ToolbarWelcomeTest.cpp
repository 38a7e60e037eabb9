// The welcome panel over the editor at start: its progress through the 3-second wait, taps
// before and after the wait (clicked through the real panel), the advert gate in front of the
// dismissal, and the stop of its per-frame work once dismissed.
#include <gtest/gtest.h>

#include "app/tools/PaintTool.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "support/ToolbarTestHarness.h"

using testing_app::ToolbarHarness;

namespace {

struct Welcome : ::testing::Test {
  ToolbarHarness h{false};
  app::MasterCanvas& t() { return h.toolbar(); }
  bool doneShown() { return t().welcomeDoneText->gameObject().activeInHierarchy(); }
  void TapPanel() { h.Tap({480, 600}); }  // away from the texts; the panel covers it all
};

}  // namespace

TEST_F(Welcome, ProgressCountsUpAndReadsSuccessFromThreeSeconds) {
  struct Case {
    double t;
    const char* text;
    float fill;
    bool done;
  };
  const Case cases[] = {{0.42 * 3.0, "42 %", 0.42f, false},
                        {1.5, "50 %", 0.5f, false},
                        {2.99, "99 %", 2.99f / 3.0f, false},
                        {3.0, "SUCCESS", 1.0f, true},
                        {3.5, "SUCCESS", 1.0f, true}};
  for (const Case& c : cases) {
    h.AdvanceTo(c.t);
    EXPECT_EQ(t().welcomePercentText->text, c.text) << c.t;
    EXPECT_NEAR(t().welcomeProgress->fillAmount, c.fill, 1e-6f) << c.t;
    EXPECT_EQ(doneShown(), c.done) << c.t;
  }
}

TEST_F(Welcome, ATapBeforeTheWaitIsIgnoredAndOneAfterItDismissesWithoutSound) {
  h.AdvanceTo(2.9);
  engine::log::Capture log;
  TapPanel();
  EXPECT_TRUE(t().welcomePanel->activeSelf());
  EXPECT_FALSE(t().welcomeDone());
  EXPECT_TRUE(log.lines().empty()) << "ignored without a word";

  h.AdvanceTo(3.0);
  TapPanel();
  EXPECT_FALSE(t().welcomePanel->activeSelf());
  EXPECT_TRUE(t().welcomeDone());
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "Welcome click delegate is applied."));
  EXPECT_EQ(h.clicks(), 0);
}

TEST_F(Welcome, ThePanelKeepsTheToolbarOutOfReachUntilDismissed) {
  const glm::vec2 pencil = ToolbarHarness::Centre(h.RectOf("buttonPencil"));
  h.AdvanceTo(3.0);
  h.Tap(pencil);  // lands on the panel, which covers the toolbar
  EXPECT_FALSE(t().welcomePanel->activeSelf());
  EXPECT_NE(h.ActiveTool(), &h.ctrl().pencil->gameObject());
  h.Tap(pencil);
  EXPECT_EQ(h.ActiveTool(), &h.ctrl().pencil->gameObject());
}

TEST_F(Welcome, ADueAdvertKeepsThePanelReadyUntilItCloses) {
  platform::FakeInterstitial& advert = h.LoadInterstitial();
  h.AdvanceTo(3.2);
  TapPanel();
  EXPECT_EQ(advert.showCount, 1);
  EXPECT_TRUE(t().welcomePanel->activeSelf());
  h.Frames(2);
  EXPECT_EQ(t().welcomePercentText->text, "SUCCESS");
  advert.RaiseClosed();
  EXPECT_FALSE(t().welcomePanel->activeSelf());
  EXPECT_TRUE(t().welcomeDone());
}

TEST_F(Welcome, OnceDismissedThePanelIsLeftAlone) {
  h.AdvanceTo(3.0);
  TapPanel();
  ASSERT_TRUE(t().welcomeDone());
  t().welcomePercentText->text = "left alone";
  t().welcomeDoneText->gameObject().SetActive(false);
  h.AdvanceTo(10.0);
  EXPECT_EQ(t().welcomePercentText->text, "left alone");
  EXPECT_FALSE(t().welcomeDoneText->gameObject().activeSelf());
}
