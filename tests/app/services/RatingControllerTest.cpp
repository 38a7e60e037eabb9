// The rating prompt across restarts of the headless editor on the desktop's real settings file
// (each start a new scene and a new FileSettings reading the same folder): the count of starts
// grows by one every start and is on disk, the prompt covers the editor on starts 3 and 6, and
// once the rate button is clicked it never comes again while the count keeps growing. The
// close button and the menu's own rate entry store nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/promotion/PromotionTestKit.h"
#include "app/screens/menu/MenuCanvas.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/services/RatingController.h"
#include "app/tools/CameraController.h"
#include "engine/Log.h"
#include "platform/desktop/FileSettings.h"

namespace testing_app {
namespace {

namespace fs = std::filesystem;

const char kStoreLink[] = "market://details?id=app.vexelbrush.skineditor";

class RatingPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-rating-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    config = pattern;
  }
  void TearDown() override {
    app.reset();
    settings.reset();
    fs::remove_all(config);
  }

  // One start of the app: the settings read afresh from the folder, the scene built, its
  // components started, the welcome panel tapped away. The line the prompt logged.
  std::string Start() {
    app.reset();
    settings = std::make_unique<platform::FileSettings>(config);
    app = std::make_unique<AppHarness>();
    app->services.settings = settings.get();
    engine::log::Capture log;
    StartPastWelcome(*app);
    std::vector<std::string> lines;
    for (const engine::log::Line& l : log.lines())
      if (l.text.rfind("PLAYED: ", 0) == 0) lines.push_back(l.text);
    EXPECT_EQ(lines.size(), 1u) << "one line a start";
    return lines.empty() ? "" : lines.front();
  }
  // What is on disk now, through a reader of its own.
  std::optional<std::string> StoredCount() const {
    return platform::FileSettings(config).GetString(app::RatingController::KEY_GAME_PLAYED);
  }
  std::optional<std::int64_t> StoredRated() const {
    return platform::FileSettings(config).GetInt(app::RatingController::KEY_RATED);
  }
  bool Prompted() { return OpenScreens(*app) == Strings{"rateCanvas"}; }

  fs::path config;
  std::unique_ptr<platform::FileSettings> settings;
  std::unique_ptr<AppHarness> app;
};

TEST_F(RatingPrompt, EveryThirdStartAsksUntilRated) {
  for (int start = 1; start <= 6; ++start) {
    SCOPED_TRACE(start);
    EXPECT_EQ(Start(), "PLAYED: " + std::to_string(start) + ", RATED: False");
    EXPECT_EQ(StoredCount(), std::to_string(start));
    EXPECT_EQ(Prompted(), start % 3 == 0);
    EXPECT_FALSE(StoredRated().has_value());
  }
}

TEST_F(RatingPrompt, RatingOnTheThirdStartEndsThePromptsForGood) {
  Start();
  Start();
  Start();
  ASSERT_TRUE(Prompted());
  ASSERT_TRUE(MapWidget(*app, "confirmRate").is_object());
  const std::size_t clicks = app->audio.plays().size();
  ClickWidget(*app, "confirmRate");
  EXPECT_EQ(app->audio.plays().size(), clicks + 1) << "the click sound";
  EXPECT_TRUE(OpenScreens(*app).empty()) << "the prompt is hidden";
  EXPECT_EQ(app->links.opened, Strings{kStoreLink});
  EXPECT_EQ(StoredRated(), 1) << "on disk at once";
  for (int start = 4; start <= 9; ++start) {
    SCOPED_TRACE(start);
    EXPECT_EQ(Start(), "PLAYED: " + std::to_string(start) + ", RATED: True");
    EXPECT_EQ(StoredCount(), std::to_string(start));
    EXPECT_FALSE(Prompted());
  }
}

TEST_F(RatingPrompt, LaterStoresNothingAndThePromptComesBackThreeStartsOn) {
  Start();
  Start();
  Start();
  ASSERT_TRUE(Prompted());
  ClickWidget(*app, "hideRateCanvas");
  EXPECT_TRUE(OpenScreens(*app).empty());
  EXPECT_TRUE(app->links.opened.empty());
  EXPECT_FALSE(StoredRated().has_value());
  EXPECT_EQ(StoredCount(), "3");
  Start();
  Start();
  EXPECT_FALSE(Prompted());
  Start();
  EXPECT_TRUE(Prompted());
}

TEST_F(RatingPrompt, TheMenusRateEntryOpensTheStoreButIsNoAnswerToThePrompt) {
  Start();
  app->sceneRoot().view->menuCanvas->ClickButtonRateThis();
  app->Frames(1);
  EXPECT_FALSE(StoredRated().has_value());
  Start();
  Start();
  EXPECT_TRUE(Prompted());
}

TEST_F(RatingPrompt, WhileThePromptIsUpKeysLeaveTheEditorAlone) {
  Start();
  Start();
  Start();
  ASSERT_TRUE(Prompted());
  app->backend.KeyPress(engine::Key::P);
  app->Frames(1);
  app->backend.KeyRelease(engine::Key::P);
  app->Frames(1);
  EXPECT_TRUE(app->sceneRoot().controller->camera->enabled()) << "still in rotate mode";
  EXPECT_TRUE(Prompted());
}

TEST_F(RatingPrompt, InASliverOfAWindowBothButtonsStayInReach) {
  Start();
  Start();
  settings = std::make_unique<platform::FileSettings>(config);
  app = std::make_unique<AppHarness>();
  app->services.settings = settings.get();
  app->backend.SetWindowSize({220, 160});
  StartPastWelcome(*app);
  ASSERT_TRUE(Prompted());
  for (const char* name : {"confirmRate", "hideRateCanvas"}) {
    SCOPED_TRACE(name);
    const nlohmann::json w = MapWidget(*app, name);
    ASSERT_TRUE(w.is_object());
    const auto& r = w["rect"];
    EXPECT_GE(r[0].get<float>(), 0.0f);
    EXPECT_GE(r[1].get<float>(), 0.0f);
    EXPECT_LE(r[0].get<float>() + r[2].get<float>(), 220.0f);
    EXPECT_LE(r[1].get<float>() + r[3].get<float>(), 160.0f);
  }
  ClickWidget(*app, "hideRateCanvas");
  EXPECT_TRUE(OpenScreens(*app).empty());
}

TEST_F(RatingPrompt, ACountThatIsNoNumberStartsAgainFromOne) {
  platform::FileSettings(config).SetString(app::RatingController::KEY_GAME_PLAYED, "lots");
  EXPECT_EQ(Start(), "PLAYED: 1, RATED: False");
  EXPECT_EQ(StoredCount(), "1");
}

}  // namespace
}  // namespace testing_app
