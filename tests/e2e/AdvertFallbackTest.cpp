// The advert banner's fallback in the real app under Xvfb: the advert service is down (a
// closed loopback port), so every banner load fails; after the tenth failure, about 30 s in,
// the cross-promotion banner comes from a feed of our own on loopback (--promo-service, one
// entry), and one tap on it hands the entry's store page to xdg-open: a stand-in first on
// PATH writes the arguments it was given to a file.
#include <cstdlib>

#include "AppSession.h"
#include "StandInOpener.h"
#include "platform/LoopbackServer.h"

namespace {

using namespace e2e;

class AdvertFallback : public OpenerAppTest {
 protected:
  AdvertFallback() : OpenerAppTest("advert-fallback") {}
};

std::string Artwork() {
  engine::Image image(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) image.SetPixel8(x, y, {90, 200, 120, 255});
  std::vector<std::uint8_t> bytes;
  engine::EncodePng(image, bytes);
  return {bytes.begin(), bytes.end()};
}

TEST_F(AdvertFallback, TheTenthBannerFailureBringsTheCrossPromotionAndATapOpensItsLink) {
  // A port that was ours a moment ago and is closed now: every advert load is refused.
  std::string adService;
  {
    LoopbackServer gone;
    ASSERT_TRUE(gone.Start());
    adService = gone.Url("/");
  }
  LoopbackServer promo;
  promo.server().Get("/api/v2/ads", [&promo](const httplib::Request&, httplib::Response& res) {
    res.set_content(json::array({{{"name", "Quillon"},
                                  {"description", "Write with a feather"},
                                  {"banner_artwork_url", promo.Url("/art.png")},
                                  {"playstore_url", "market://details?id=app.vexelbrush.quillon"}}})
                        .dump(),
                    "application/json");
  });
  promo.server().Get("/art.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(Artwork(), "image/png");
  });
  ASSERT_TRUE(promo.Start());

  AppSession session(dir_);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(session.StartPastWelcome(
      {"--window", "960x720", "--ad-service", adService, "--promo-service", promo.Url("")}));
  json shown;
  while (std::chrono::steady_clock::now() < started + testtime::Stretched(60s)) {
    shown = session.Map();
    if (Named(shown["widgets"], "crossedPromotionBanner")) break;
    std::this_thread::sleep_for(200ms);
  }
  const json* banner = Named(shown["widgets"], "crossedPromotionBanner");
  ASSERT_TRUE(banner) << "no cross-promotion banner after 60 s";
  // Nine retries 3 s apart come first.
  EXPECT_GT(std::chrono::steady_clock::now() - started, 25s);
  EXPECT_FALSE(Named(shown["widgets"], "bannerAd")) << "no advert banner ever loaded";
  EXPECT_FALSE(opener_->AnythingOpened()) << "nothing opened before the tap";

  const auto& r = (*banner)["rect"];
  session.ClickAt(
      {r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f});
  EXPECT_EQ(opener_->WaitForOpened(),
            "https://play.google.com/store/apps/details?id=app.vexelbrush.quillon\n");
  session.QuitWithEscape("advert-fallback.png");
}

}  // namespace
