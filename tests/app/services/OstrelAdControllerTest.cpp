// The house-ad panel in the headless editor, opened as the menu's "More apps" entry opens it:
// the first partner app's install title and picture, its store page from the install button
// (then hidden), a close button that opens nothing, and one instance per scene: a second
// controller switches itself off and leaves the first as the instance.
#include <gtest/gtest.h>

#include "app/promotion/PromotionTestKit.h"
#include "app/screens/menu/MenuCanvas.h"
#include "app/services/OstrelAdController.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace testing_app {
namespace {

using app::OstrelAdController;

struct HouseAd : ::testing::Test {
  void SetUp() override { StartPastWelcome(app); }
  void OpenFromMenu() {
    app.sceneRoot().view->menuCanvas->ClickButtonMoreApps();
    app.Frames(1);
  }
  AppHarness app;
};

TEST_F(HouseAd, TheMenuOpensThePanelOfTheFirstPartnerApp) {
  ASSERT_NE(OstrelAdController::instance, nullptr);
  EXPECT_TRUE(OpenScreens(app).empty()) << "hidden at start";
  OpenFromMenu();
  EXPECT_EQ(OpenScreens(app), Strings{"ostrelAdPanel"});
  OstrelAdController& house = *OstrelAdController::instance;
  EXPECT_EQ(house.appIndex(), 0);
  EXPECT_EQ(house.appTitle->text, "Get Quillon");
  ASSERT_TRUE(house.appImage->sprite);
  EXPECT_EQ(house.appImage->sprite->width(), 128);
  EXPECT_TRUE(MapWidget(app, "goToAppLink").is_object());
  EXPECT_TRUE(MapWidget(app, "closeAdPanel").is_object());
  const nlohmann::json card = MapWidget(app, "ostrelAdPanel");
  ASSERT_TRUE(card.is_object());
  EXPECT_EQ(card["text"], "Get Quillon");
}

TEST_F(HouseAd, InstallOpensItsStorePageAndHidesThePanel) {
  OpenFromMenu();
  const std::size_t clicks = app.audio.plays().size();
  ClickWidget(app, "goToAppLink");
  EXPECT_EQ(app.audio.plays().size(), clicks + 1);
  EXPECT_EQ(app.links.opened, Strings{"market://details?id=app.vexelbrush.quillon"});
  EXPECT_TRUE(OpenScreens(app).empty());
}

TEST_F(HouseAd, CloseOpensNothing) {
  OpenFromMenu();
  ClickWidget(app, "closeAdPanel");
  EXPECT_TRUE(app.links.opened.empty());
  EXPECT_TRUE(OpenScreens(app).empty());
  OpenFromMenu();
  EXPECT_EQ(OpenScreens(app), Strings{"ostrelAdPanel"}) << "and it opens again";
}

TEST_F(HouseAd, ASecondControllerSwitchesItselfOffAndLeavesTheFirst) {
  OstrelAdController* first = OstrelAdController::instance;
  ASSERT_NE(first, nullptr);
  engine::GameObject& other = app.world.CreateObject("AnotherHouseAd");
  auto& second = other.AddComponent<OstrelAdController>();
  app.Frames(1);
  EXPECT_EQ(OstrelAdController::instance, first);
  EXPECT_FALSE(other.activeSelf());
  EXPECT_FALSE(second.started());
  OpenFromMenu();
  EXPECT_EQ(OpenScreens(app), Strings{"ostrelAdPanel"}) << "the first still works";
}

TEST(HouseAdScenes, EachSceneHasItsOwnInstanceWhileItLives) {
  OstrelAdController* firstScene = nullptr;
  {
    AppHarness one;
    one.Frames(1);  // the scene loads: every component is created
    firstScene = OstrelAdController::instance;
    ASSERT_NE(firstScene, nullptr);
  }
  EXPECT_EQ(OstrelAdController::instance, nullptr) << "gone with its scene";
  AppHarness two;
  StartPastWelcome(two);
  ASSERT_NE(OstrelAdController::instance, nullptr);
  two.sceneRoot().view->menuCanvas->ClickButtonMoreApps();
  two.Frames(1);
  EXPECT_EQ(OpenScreens(two), Strings{"ostrelAdPanel"});
}

}  // namespace
}  // namespace testing_app
