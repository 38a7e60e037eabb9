// The toolbar's advert-on-demand button and its web-games panel, through real clicks on the
// headless editor: the advert button shows a loaded interstitial at once however soon after
// another, runs nothing when it ends and leaves the pacing of the next gated action alone; the
// panel opens at once (no advert), its portal and game buttons open exactly their pages in
// silence and leave it open, its close button clicks and closes it; while it is up it covers
// the editor.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/core/Addresses.h"
#include "app/diagnostics/UiMapWriter.h"
#include "support/ToolbarTestHarness.h"

namespace testing_app {
namespace {

using nlohmann::json;

json Screens(ToolbarHarness& h) { return app::UiMapWriter::Build(h.world)["screens"]; }

TEST(TriggeredAdvert, ShowsALoadedInterstitialEvenSoonAfterAnotherAndRunsNothingAfterIt) {
  ToolbarHarness h;
  platform::FakeInterstitial& first = h.LoadInterstitial();
  h.AdvanceTo(300.0);
  h.Click("buttonMenu");  // a gated action: the paced interstitial
  ASSERT_EQ(first.showCount, 1);
  first.RaiseClosed();
  h.Click("buttonCancel");
  const float paced = h.ad().lastInterstitial;
  const int clicksBefore = h.clicks();

  h.AdvanceTo(310.0);
  platform::FakeInterstitial& second = h.LoadInterstitial();
  h.Click("buttonTriggeredAd");
  EXPECT_EQ(second.showCount, 1) << "10 s after the last one";
  EXPECT_EQ(h.clicks(), clicksBefore + 1) << "the click comes at once";
  second.RaiseClicked();
  second.RaiseClosed();
  h.Frames(1);
  EXPECT_EQ(h.clicks(), clicksBefore + 1) << "nothing runs after it";
  EXPECT_EQ(Screens(h), json::array());
  EXPECT_FLOAT_EQ(h.ad().lastInterstitial, paced) << "the pacing is untouched";

  // The next gated action counts from the paced one: 20 s later it runs at once.
  platform::FakeInterstitial& third = h.LoadInterstitial();
  h.AdvanceTo(320.0);
  h.Click("buttonMenu");
  EXPECT_EQ(third.showCount, 0);
  EXPECT_EQ(Screens(h), json::array({"menuCanvas"}));
}

TEST(TriggeredAdvert, WithoutALoadedInterstitialOnlyClicks) {
  ToolbarHarness h;
  h.Click("buttonTriggeredAd");
  EXPECT_EQ(h.clicks(), 1);
  EXPECT_EQ(Screens(h), json::array());
}

TEST(WebGamesPanel, OpensAtOnceAndEachButtonOpensItsPageSilentlyLeavingItOpen) {
  const app::Addresses addresses;
  struct Case {
    const char* button;
    std::string page;
  };
  const Case cases[] = {
      {"tovarroWebsite", addresses.gamesPortal}, {"playTovarro1", addresses.games[0]},
      {"playTovarro2", addresses.games[1]},      {"playTovarro3", addresses.games[2]},
      {"playTovarro4", addresses.games[3]},      {"playTovarro5", addresses.games[4]},
  };
  ToolbarHarness h;
  platform::FakeInterstitial& advert = h.LoadInterstitial();
  h.Click("buttonTovarro");
  EXPECT_EQ(advert.showCount, 0) << "no advert before the panel";
  EXPECT_EQ(h.clicks(), 1);
  ASSERT_EQ(Screens(h), json::array({"tovarroPanel"}));
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    h.Click(c.button);
    expected.push_back(c.page);
    EXPECT_EQ(h.links.opened, expected) << c.button;
    EXPECT_EQ(h.clicks(), 1) << c.button << " plays no click";
    EXPECT_EQ(Screens(h), json::array({"tovarroPanel"})) << c.button << " keeps the panel";
  }
  // Keys leave the editor alone behind it.
  h.backend.KeyPress(engine::Key::P);
  h.backend.KeyRelease(engine::Key::P);
  h.Frames(1);
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate));

  h.Click("buttonCloseTovarro");
  EXPECT_EQ(h.clicks(), 2);
  EXPECT_EQ(Screens(h), json::array());
  EXPECT_EQ(h.links.opened.size(), std::size(cases)) << "closing opens nothing";
  EXPECT_EQ(advert.showCount, 0);
}

TEST(WebGamesPanel, TheGKeyOpensItAndKeysDoNothingMoreWhileItIsUp) {
  ToolbarHarness h;
  for (int press = 0; press < 2; ++press) {
    h.backend.KeyPress(engine::Key::G);
    h.backend.KeyRelease(engine::Key::G);
    h.Frames(1);
  }
  EXPECT_EQ(Screens(h), json::array({"tovarroPanel"}));
  EXPECT_EQ(h.clicks(), 1) << "the second G is kept from the editor";
  h.backend.KeyPress(engine::Key::M);
  h.backend.KeyRelease(engine::Key::M);
  h.Frames(1);
  EXPECT_EQ(Screens(h), json::array({"tovarroPanel"})) << "no menu over the panel";
}

TEST(WebGamesPanel, FitsASmallWindowWithEveryButtonInReach) {
  for (glm::ivec2 window : {glm::ivec2{480, 480}, glm::ivec2{900, 480}, glm::ivec2{480, 900}}) {
    ToolbarHarness h(true, window);
    h.Click("buttonTovarro");
    h.Frames(1);  // the card is fitted to the window from the frame after it opens
    ASSERT_EQ(Screens(h), json::array({"tovarroPanel"}));
    for (const char* name :
         {"tovarroPanel", "tovarroWebsite", "playTovarro1", "playTovarro5", "buttonCloseTovarro"}) {
      const engine::ui::Rect r = h.RectOf(name);
      EXPECT_GE(r.y, 0.0f) << name;
      EXPECT_LE(r.y + r.height, static_cast<float>(window.y)) << name;
    }
    h.Click("playTovarro5");
    h.Click("buttonCloseTovarro");
    EXPECT_EQ(h.links.opened, std::vector<std::string>{app::Addresses().games[4]});
    EXPECT_EQ(Screens(h), json::array());
  }
}

}  // namespace
}  // namespace testing_app
