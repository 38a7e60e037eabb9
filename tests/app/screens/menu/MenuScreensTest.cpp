// The menu and the partner-apps screen in the headless editor, through real clicks: the
// toolbar's menu button waits for a due advert and the partner button does not (and is
// silent); every button of either screen plays the click sound, closes its screen and only
// then opens exactly its address (noted with what the editor looked like at that moment); the
// About button leaves the About dialog up until its own button; the rate button records no
// rating; a scene without a links service closes the screens all the same; the screens cover
// the editor while up (keys blocked, listed in the UI map with their buttons).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/core/Addresses.h"
#include "app/diagnostics/UiMapWriter.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "app/screens/menu/MenuCanvas.h"
#include "app/screens/menu/PartnerAppsCanvas.h"
#include "app/services/OstrelAdController.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "support/ToolbarTestHarness.h"

namespace testing_app {
namespace {

using nlohmann::json;

// Records each address with the editor's state when it came.
class RecordingLinks : public platform::FakeLinks {
 public:
  std::function<std::string()> describe;
  std::vector<std::string> states;
  engine::Status OpenUrl(const std::string& url) override {
    states.push_back(describe ? describe() : "");
    return FakeLinks::OpenUrl(url);
  }
};

struct Menus : ToolbarHarness {
  explicit Menus(glm::ivec2 window = {960, 720}) : ToolbarHarness(true, window) {
    services.links = &recording;
    recording.describe = [this] { return State(); };
  }

  // "clicks=N" and the open screens, bottom to top, as the UI map names them.
  std::string State() {
    std::string s = "clicks=" + std::to_string(clicks());
    for (const auto& name : Screens()) s += " " + name.get<std::string>();
    return s;
  }
  json Screens() { return app::UiMapWriter::Build(world)["screens"]; }
  std::set<std::string> Widgets() {
    std::set<std::string> out;
    const json map = app::UiMapWriter::Build(world);
    for (const auto& w : map["widgets"]) out.insert(w["name"].get<std::string>());
    return out;
  }
  bool Rated() { return sceneRoot().LoadBool("KEY_BOOL_RATED"); }

  RecordingLinks recording;
};

const app::Addresses kAddresses;

TEST(MenuScreen, EachButtonClicksClosesTheMenuThenOpensExactlyItsAddress) {
  struct Case {
    const char* button;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"buttonMoreFromUs", {kAddresses.site}},
      {"buttonRateThis", {"market://details?id=" + kAddresses.appId}},
      {"buttonFollowMe", {kAddresses.social}},
      {"buttonPolicy", {kAddresses.privacy}},
      {"buttonCancel", {}},
  };
  EXPECT_EQ(kAddresses.privacy, kAddresses.site + "privacy_policy");
  for (const Case& c : cases) {
    Menus h;
    h.Click("buttonMenu");
    ASSERT_EQ(h.State(), "clicks=1 menuCanvas") << c.button;
    h.Click(c.button);
    EXPECT_EQ(h.recording.opened, c.opened) << c.button;
    // The sound and the close come first, whatever the address does.
    for (const std::string& state : h.recording.states) EXPECT_EQ(state, "clicks=2") << c.button;
    EXPECT_EQ(h.State(), "clicks=2") << c.button << ": the menu is closed";
    EXPECT_FALSE(h.Rated()) << c.button;
  }
}

TEST(MenuScreen, TheMKeyOpensTheMenuAndATapShorterThanAFrameOpensTheAddressOnce) {
  Menus h;
  h.backend.KeyPress(engine::Key::M);
  h.backend.KeyRelease(engine::Key::M);
  h.Frames(1);
  EXPECT_EQ(h.State(), "clicks=1 menuCanvas");
  // Pressed again behind the menu: nothing more.
  h.backend.KeyPress(engine::Key::M);
  h.backend.KeyRelease(engine::Key::M);
  h.Frames(1);
  EXPECT_EQ(h.State(), "clicks=1 menuCanvas");

  const glm::vec2 p = ToolbarHarness::Centre(h.RectOf("buttonMoreFromUs"));
  h.backend.PointerMove(p);
  h.backend.PointerDown(p);
  h.backend.PointerUp(p);
  h.Frames(2);
  EXPECT_EQ(h.recording.opened, std::vector<std::string>{kAddresses.site});
  EXPECT_EQ(h.State(), "clicks=2");
}

TEST(MenuScreen, TheRateButtonOpensTheStorePageButRecordsNoRating) {
  Menus h;
  for (int round = 0; round < 2; ++round) {
    h.Click("buttonMenu");
    h.Click("buttonRateThis");
  }
  EXPECT_EQ(h.recording.opened,
            std::vector<std::string>(2, app::Addresses::StoreLink(kAddresses.appId)));
  EXPECT_FALSE(h.Rated()) << "the rating prompt keeps its schedule";
  EXPECT_FALSE(h.settings.GetInt("KEY_BOOL_RATED").has_value());
}

TEST(MenuScreen, TheAboutButtonLeavesTheAboutDialogUpUntilItsOwnButton) {
  Menus h;
  h.Click("buttonMenu");
  h.Click("buttonAbout");
  EXPECT_EQ(h.State(), "clicks=2 infoCanvas") << "the menu is closed, the dialog up";
  const app::InfoCanvas& info = *h.sceneRoot().view->infoCanvas;
  EXPECT_EQ(info.title->text, "Vexelbrush 7.1");
  EXPECT_EQ(info.info->text.rfind("Contact us: ", 0), 0u) << info.info->text;
  EXPECT_TRUE(h.recording.opened.empty());
  h.Frames(5);
  EXPECT_EQ(h.State(), "clicks=2 infoCanvas") << "it stays without a timer";
  h.Click("infoButton");
  EXPECT_EQ(h.Screens(), json::array());
}

TEST(MenuScreen, MoreAppsClosesTheMenuAndHandsOverToTheHouseAdPanel) {
  Menus h;
  h.Click("buttonMenu");
  h.Click("buttonMoreApps");
  EXPECT_EQ(h.clicks(), 2);
  EXPECT_FALSE(h.Screens().contains("menuCanvas"));
  EXPECT_TRUE(h.recording.opened.empty()) << "the panel's own button opens the store";
  // The house-ad panel, where the scene has one, is up in the menu's place.
  if (app::OstrelAdController* house = app::OstrelAdController::instance) {
    if (house->ostrelAdPanel) {
      EXPECT_TRUE(h.sceneRoot().screens().IsOpen(*house->ostrelAdPanel));
    }
    house->CloseAdPanel();
  }
  EXPECT_EQ(h.Screens(), json::array());

  // Without a house-ad controller the button only closes the menu.
  app::OstrelAdController* const house = app::OstrelAdController::instance;
  app::OstrelAdController::instance = nullptr;
  h.Click("buttonMenu");
  h.Click("buttonMoreApps");
  app::OstrelAdController::instance = house;
  EXPECT_FALSE(h.Screens().contains("menuCanvas"));
  EXPECT_EQ(h.clicks(), 4);
}

TEST(MenuScreen, TheToolbarsMenuButtonWaitsForADueAdvert) {
  Menus h;
  platform::FakeInterstitial& advert = h.LoadInterstitial();
  h.Click("buttonMenu");
  EXPECT_EQ(advert.showCount, 1);
  EXPECT_EQ(h.State(), "clicks=0") << "the menu waits for the advert";
  advert.RaiseClosed();
  h.Frames(1);
  EXPECT_EQ(h.State(), "clicks=1 menuCanvas");
}

TEST(PartnerAppsScreen, OpensAtOnceAndSilentlyThenEachButtonOpensItsStorePage) {
  struct Case {
    const char* button;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"buttonQuillon", {"market://details?id=" + kAddresses.partnerAppIds[0]}},
      {"buttonMarrowby", {"market://details?id=" + kAddresses.partnerAppIds[1]}},
      {"buttonDunselk", {"market://details?id=" + kAddresses.partnerAppIds[2]}},
      {"buttonCancel", {}},
  };
  for (const Case& c : cases) {
    Menus h;
    platform::FakeInterstitial& advert = h.LoadInterstitial();
    h.Click("buttonPartnerApps");
    EXPECT_EQ(advert.showCount, 0) << "no advert before the partner apps";
    ASSERT_EQ(h.State(), "clicks=0 partnerAppsCanvas") << c.button;
    h.Click(c.button);
    EXPECT_EQ(h.recording.opened, c.opened) << c.button;
    for (const std::string& state : h.recording.states) EXPECT_EQ(state, "clicks=1") << c.button;
    EXPECT_EQ(h.State(), "clicks=1") << c.button << ": the screen is closed";
  }
}

TEST(MenuScreens, WithoutALinksServiceTheButtonsStillCloseTheirScreens) {
  Menus h;
  h.services.links = nullptr;
  engine::log::Capture log;
  h.Click("buttonMenu");
  h.Click("buttonMoreFromUs");
  h.Click("buttonPartnerApps");
  h.Click("buttonDunselk");
  EXPECT_EQ(h.State(), "clicks=3");
  EXPECT_TRUE(log.Contains("not opening " + kAddresses.site));
  EXPECT_TRUE(log.Contains("not opening market://details?id=" + kAddresses.partnerAppIds[2]));
}

TEST(MenuScreens, AFailedOpeningIsLoggedAndTheScreenIsGoneAnyway) {
  Menus h;
  h.recording.fail = "no browser";
  engine::log::Capture log;
  h.Click("buttonMenu");
  h.Click("buttonFollowMe");
  EXPECT_EQ(h.State(), "clicks=2");
  EXPECT_TRUE(log.Contains("no browser"));
}

TEST(MenuScreens, WhileUpTheyCoverTheEditorAndListTheirButtons) {
  struct Case {
    const char* opener;
    const char* screen;
    std::vector<const char*> widgets;
  };
  const Case cases[] = {
      {"buttonMenu",
       "menuCanvas",
       {"menuCanvas", "buttonMoreFromUs", "buttonRateThis", "buttonMoreApps", "buttonAbout",
        "buttonFollowMe", "buttonPolicy", "buttonCancel", "Backdrop"}},
      {"buttonPartnerApps",
       "partnerAppsCanvas",
       {"partnerAppsCanvas", "buttonQuillon", "buttonMarrowby", "buttonDunselk", "buttonCancel",
        "Backdrop"}},
  };
  for (const Case& c : cases) {
    // A small window too: the card shrinks to fit and every button is still in reach.
    for (glm::ivec2 window : {glm::ivec2{960, 720}, glm::ivec2{480, 480}}) {
      Menus h(window);
      h.Click(c.opener);
      h.Frames(1);  // the card is fitted to the window from the frame after it opens
      EXPECT_EQ(h.Screens(), json::array({c.screen}));
      const std::set<std::string> listed = h.Widgets();
      for (const char* name : c.widgets) {
        EXPECT_TRUE(listed.count(name)) << c.screen << " " << name;
        const engine::ui::Rect r = h.RectOf(name);
        EXPECT_GE(r.x, 0.0f) << name;
        EXPECT_GE(r.y, 0.0f) << name;
        EXPECT_LE(r.x + r.width, static_cast<float>(window.x)) << name;
        EXPECT_LE(r.y + r.height, static_cast<float>(window.y)) << name;
      }
      // Keys and clicks on the toolbar leave the editor alone behind the backdrop.
      h.backend.KeyPress(engine::Key::P);
      h.backend.KeyRelease(engine::Key::P);
      h.Frames(1);
      h.Tap(ToolbarHarness::Centre(h.RectOf("buttonPencil")));
      EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate)) << c.screen;
      EXPECT_EQ(h.Screens(), json::array({c.screen}));
      h.Click("buttonCancel");
      EXPECT_EQ(h.Screens(), json::array());
    }
  }
}

}  // namespace
}  // namespace testing_app
