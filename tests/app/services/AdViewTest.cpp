// The advert views in the whole editor, driven through the real event system: the fake
// advertising SDK hands over creatives as the desktop's house adverts do. A shown interstitial
// covers everything as a screen on the stack (keys and the pointer leave the editor alone),
// its close button and its picture end it and let the gate's action run, links go only
// through services.links, and the banner sits at the bottom centre.
#include <gtest/gtest.h>

#include "app/core/Scene.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/services/AdView.h"
#include "app/visibility/ClothingController.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/image/Image.h"
#include "support/ToolbarTestHarness.h"

using testing_app::ToolbarHarness;

namespace {

constexpr const char* kLink = "https://vexelbrush.app/quillon";

platform::AdCreative Creative(int width, int height, std::string link = kLink) {
  return {std::make_shared<engine::Image>(width, height), std::move(link)};
}

// The creative set here is only what the fake hands over when a load is delivered, so a test can
// still replace or reset it before calling Load().
struct Views {
  explicit Views(glm::ivec2 window = {960, 720}) : h(true, window) {
    h.ads.creative = Creative(600, 400);
  }
  // The start-up interstitial load ends with a loaded advert.
  platform::FakeInterstitial& Load() {
    // Exactly one load may be waiting here, so a second call straight after the first fails this
    // check. Tests go on reading showCount, presenting and destroyed through the returned
    // reference, so the fake has to keep the object after the advert has ended.
    EXPECT_EQ(h.ads.DeliverLoads(), 1);
    return *h.ads.interstitials.back();
  }
  app::AdView& view() { return *h.world.FindObjectOfType<app::AdView>(); }
  app::ScreenStack& screens() { return h.sceneRoot().screens(); }
  // Stricter than a non-empty stack: another screen on top of the advert makes this false.
  bool Covered() { return screens().Top() == view().interstitial; }
  engine::ui::Rect PictureRect() {
    return engine::ui::ScreenRectOf(view().interstitialImage->gameObject());
  }
  bool ClothingOn() { return h.ctrl().clothing->clothingOn; }

  ToolbarHarness h;
};

// The 0.01 allows for float rounding at the right and bottom edges. An empty rectangle is refused,
// as a widget squeezed to nothing would otherwise count as being in reach.
bool Inside(const engine::ui::Rect& r, glm::ivec2 window) {
  return r.x >= 0 && r.y >= 0 && r.x + r.width <= window.x + 0.01f &&
         r.y + r.height <= window.y + 0.01f && r.width > 0 && r.height > 0;
}

}  // namespace

TEST(AdViews, APacedActionWaitsBehindTheInterstitialUntilItsCloseButtonIsClicked) {
  Views v;
  v.h.ads.creative = Creative(10, 600);
  // Pencil first, with nothing loaded yet: it comes at once.
  v.h.Click("buttonPencil");
  ASSERT_EQ(v.h.ActiveTool(), &v.h.ctrl().pencil->gameObject());
  platform::FakeInterstitial& advert = v.Load();
  // The clothing switch serves as the probe: the action flips it, so comparing with this value
  // shows whether the action has run.
  const bool clothing = v.ClothingOn();
  v.h.Click("buttonClothing");
  EXPECT_EQ(advert.showCount, 1);
  ASSERT_TRUE(v.Covered()) << "the interstitial is the top screen";
  EXPECT_EQ(v.view().presented(), &advert);
  EXPECT_EQ(v.ClothingOn(), clothing) << "the action waits for the advert";

  // A key and a stroke under the advert reach nothing.
  v.h.backend.KeyPress(engine::Key::E);
  // The press and the release get a frame each, so the key is seen held for a frame before it goes
  // up.
  v.h.Frames(1);
  v.h.backend.KeyRelease(engine::Key::E);
  v.h.Frames(1);
  EXPECT_EQ(v.h.ActiveTool(), &v.h.ctrl().pencil->gameObject()) << "E is blocked";
  // The picture is a narrow strip (see the creative above), so the face is beside it.
  app::BodyPart* body = nullptr;
  for (app::BodyPart* bp : v.h.character().bodyParts)
    if (bp->gameObject().name() == "Body.front") body = bp;
  ASSERT_NE(body, nullptr);
  // The colour and the screen position are both taken from cell (0, 5), so the taps below land on
  // the very cell whose colour is compared.
  const engine::Color before = body->GetPixelColor(0, 5);
  const glm::vec3 s =
      v.h.world.mainCamera()->WorldToScreenPoint(body->GetPixel(0, 5)->transform().position());
  const engine::ui::Rect picture = v.PictureRect();
  // A tap on the picture would open the link and end the advert, and the checks after it would
  // then prove nothing about taps beside it.
  ASSERT_TRUE(s.x < picture.x || s.x > picture.x + picture.width) << "beside the picture";
  v.h.Tap({s.x, s.y});
  v.h.Tap({s.x, s.y + 2.0f});
  EXPECT_EQ(body->GetPixelColor(0, 5), before) << "the pencil does not paint under the advert";
  EXPECT_TRUE(v.h.links.opened.empty()) << "taps beside the picture open nothing";

  // Read before the close, so that the difference below counts only the reload which the close
  // asks for.
  const int loads = v.h.ads.interstitialLoadCount;
  v.h.Click("interstitialClose");
  EXPECT_TRUE(v.screens().empty());
  EXPECT_EQ(v.view().presented(), nullptr);
  EXPECT_EQ(v.ClothingOn(), !clothing) << "the action runs once the advert is closed";
  EXPECT_EQ(v.h.clicks(), 2) << "pencil and clothing";
  EXPECT_TRUE(v.h.links.opened.empty());
  v.h.AdvanceTo(v.h.backend.Now() + 3.0);
  EXPECT_EQ(v.h.ads.interstitialLoadCount, loads + 1) << "one reload, 3 s later";
  // The reload replaces the advert that was shown, and the old one is destroyed with it.
  EXPECT_TRUE(advert.destroyed);
}

TEST(AdViews, ATapOnThePictureOpensTheLinkThenEndsTheAdvert) {
  Views v;
  platform::FakeInterstitial& advert = v.Load();
  const bool clothing = v.ClothingOn();
  v.h.Click("buttonClothing");
  ASSERT_TRUE(v.Covered());
  const int loads = v.h.ads.interstitialLoadCount;
  v.h.Tap(ToolbarHarness::Centre(v.PictureRect()));
  EXPECT_EQ(v.h.links.opened, std::vector<std::string>{kLink});
  EXPECT_TRUE(v.screens().empty());
  // Two runs of the action would flip the clothing back to where it was, so this fails when the
  // action runs twice as well as when it never runs.
  EXPECT_EQ(v.ClothingOn(), !clothing) << "toggled once for the click and the close";
  EXPECT_FALSE(advert.presenting);
  v.h.AdvanceTo(v.h.backend.Now() + 3.0);
  EXPECT_EQ(v.h.ads.interstitialLoadCount, loads + 2) << "the click's and the close's reloads";
}

TEST(AdViews, ALinkThatCannotBeOpenedLeavesTheAdvertUpForItsCloseButton) {
  Views v;
  v.Load();
  // Set before the tap, so opening the link fails while the advert is up. The failure is logged,
  // and the action keeps waiting for the close button.
  v.h.links.fail = "refused";
  const bool clothing = v.ClothingOn();
  v.h.Click("buttonClothing");
  engine::log::Capture log;
  v.h.Tap(ToolbarHarness::Centre(v.PictureRect()));
  EXPECT_TRUE(v.Covered());
  EXPECT_EQ(v.ClothingOn(), clothing);
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Advert: the link"));
  v.h.Click("interstitialClose");
  EXPECT_TRUE(v.screens().empty());
  EXPECT_EQ(v.ClothingOn(), !clothing);
}

TEST(AdViews, ThePictureKeepsItsShapeAndTheCloseButtonStaysInReachOnEveryWindow) {
  for (const glm::ivec2 window :
       {glm::ivec2{960, 720}, glm::ivec2{320, 1000}, glm::ivec2{2000, 120}, glm::ivec2{64, 64}}) {
    Views v(window);
    v.Load();
    int runs = 0;
    // The gate is called directly with a counter, without a toolbar button. The lambda refers to
    // runs, which goes away before v does, so the advert has to be closed within the same pass of
    // the loop.
    ASSERT_TRUE(v.h.ad().ShowInterstitialIfReady([&runs] { ++runs; }));
    v.h.Frames(1);
    ASSERT_TRUE(v.Covered()) << window.x << "x" << window.y;
    const engine::ui::Rect picture = v.PictureRect();
    EXPECT_TRUE(Inside(picture, window)) << window.x << "x" << window.y;
    // The creative is 600 by 400, so the ratio is 1.5. In the 2000x120 window the height is the
    // limit and the picture can be at most 180 wide; in the 64x64 one the width is, leaving at
    // most about 43 in height.
    EXPECT_NEAR(picture.width / picture.height, 1.5f, 0.01f);
    EXPECT_TRUE(Inside(v.h.RectOf("interstitialClose"), window));
    v.h.Click("interstitialClose");
    EXPECT_EQ(runs, 1) << window.x << "x" << window.y;
    EXPECT_TRUE(v.screens().empty());
  }
}

TEST(AdViews, AnAdvertDestroyedWhileShownTakesItsScreenDown) {
  Views v;
  v.Load();
  v.h.Click("buttonClothing");
  ASSERT_TRUE(v.Covered());
  v.h.ad().LoadInterstitial();  // a reload, as the timers run it
  // The view gets one frame to notice that its advert is gone and to take the screen down; nobody
  // has clicked the close button.
  v.h.Frames(1);
  EXPECT_TRUE(v.screens().empty());
  EXPECT_EQ(v.view().presented(), nullptr);
}

TEST(AdViews, AnAdvertTheSdkDrawsItselfGetsNoScreen) {
  Views v;
  // Without a creative there is no picture for the view to show. The advert is still shown once,
  // but nothing goes on the screen stack.
  v.h.ads.creative.reset();
  platform::FakeInterstitial& advert = v.Load();
  v.h.Click("buttonClothing");
  EXPECT_EQ(advert.showCount, 1);
  EXPECT_TRUE(v.screens().empty());
}

TEST(AdViews, TheBannerShowsAtTheBottomCentreOnceLoadedAndATapOpensItsLink) {
  Views v;
  EXPECT_EQ(v.h.Find("bannerAd"), nullptr) << "nothing before a banner loads";
  // The banner object exists from the start, before any creative has come; only RaiseLoaded gives
  // the view something to show.
  platform::FakeBanner& banner = *v.h.ads.banners[0];
  banner.RaiseLoaded(Creative(640, 100, "market://details?id=app.vexelbrush.quillon"));
  v.h.Frames(1);
  const engine::ui::Rect r = v.h.RectOf("bannerAd");
  // The 640x100 creative is shown at 320x50, half its size. In the 960x720 window that puts its
  // left edge at (960 - 320) / 2 = 320 and its top at 720 - 50 = 670.
  EXPECT_FLOAT_EQ(r.x, (960.0f - 320.0f) / 2.0f);
  EXPECT_FLOAT_EQ(r.y, 720.0f - 50.0f);
  EXPECT_FLOAT_EQ(r.width, 320.0f);
  EXPECT_FLOAT_EQ(r.height, 50.0f);
  v.h.Click("bannerAd");
  EXPECT_EQ(v.h.links.opened,
            std::vector<std::string>{"market://details?id=app.vexelbrush.quillon"});

  // Under a covering screen the banner is out of reach.
  v.h.Click("buttonColor");
  ASSERT_FALSE(v.screens().empty());
  // This taps the place measured before the screen opened. The count stays at 1 from the earlier
  // click, so the covered banner has opened nothing more.
  v.h.Tap(ToolbarHarness::Centre(r));
  EXPECT_EQ(v.h.links.opened.size(), 1u);

  banner.Destroy();
  v.h.Frames(1);
  EXPECT_EQ(v.h.Find("bannerAd"), nullptr);
}
