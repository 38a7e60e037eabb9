// The house adverts in the real app under Xvfb, with an advert service of our own on loopback
// (--ad-service) and real X input: the banner comes up at the bottom centre; the interstitial's
// unit is held back until the welcome panel is gone, so that the first paced toolbar action
// after it loads (the shirt button) shows it full screen; the action (the clothing layer comes
// on) runs only once one click on `interstitialClose` has ended the advert.
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "AppSession.h"
#include "platform/LoopbackServer.h"

namespace {

using namespace e2e;

std::string Png(int width, int height, engine::Rgba8 colour) {
  engine::Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetPixel8(x, y, colour);
  std::vector<std::uint8_t> bytes;
  engine::EncodePng(image, bytes);
  return {bytes.begin(), bytes.end()};
}

bool Listed(const json& map, const char* screen) {
  if (!map.contains("screens")) return false;
  for (const json& s : map["screens"])
    if (s == screen) return true;
  return false;
}

int ClothingFaces(const json& map) {
  int n = 0;
  for (const json& face : map["faces"]) n += face.value("isClothing", false);
  return n;
}

// The advert service: every unit's description, the banner's and the interstitial's pictures.
// The interstitial's description waits until Release (or 60 s), as a slow network would.
class AdvertService {
 public:
  AdvertService() {
    server_.server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string& path = req.path;
      if (path.starts_with("/units/") && path.ends_with(".json")) {
        // The banner's unit is the default "bannerUnit" (unit number 0000000001); anything
        // else is the interstitial.
        const bool banner = path.ends_with("0000000001.json");
        if (!banner) {
          std::unique_lock lock(mutex_);
          released_.wait_for(lock, std::chrono::seconds(60), [this] { return release_; });
        }
        res.set_content(json{{"image", server_.Url(banner ? "/banner.png" : "/full.png")},
                             {"link", "https://vexelbrush.app/quillon"}}
                            .dump(),
                        "application/json");
      } else if (path == "/banner.png") {
        res.set_content(Png(640, 100, {250, 200, 40, 255}), "image/png");
      } else if (path == "/full.png") {
        res.set_content(Png(600, 800, {40, 160, 250, 255}), "image/png");
        ++interstitialImages_;
      } else {
        res.status = 404;
      }
    });
  }
  ~AdvertService() { Release(); }

  bool Start() { return server_.Start(); }
  std::string Url(const std::string& path) const { return server_.Url(path); }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }
  int interstitialImages() const { return interstitialImages_.load(); }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::atomic<int> interstitialImages_{0};
  LoopbackServer server_;  // last: stops (and joins its handlers) before the rest goes
};

class AdvertInterstitial : public AppTest {
 protected:
  AdvertInterstitial() : AppTest("advert-interstitial") {}
};

TEST_F(AdvertInterstitial, APacedActionRunsOnlyOnceItsAdvertIsClosed) {
  AdvertService service;
  ASSERT_TRUE(service.Start());
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720", "--ad-service", service.Url("/"),
                                        "--promo-service", "http://127.0.0.1:9"}));

  // The banner, at the bottom centre.
  const json withBanner = session.WaitForMap(
      [](const json& m) { return Named(m["widgets"], "bannerAd") != nullptr; }, "the banner");
  ASSERT_TRUE(withBanner.is_object());
  const auto& b = (*Named(withBanner["widgets"], "bannerAd"))["rect"];
  EXPECT_NEAR(b[0].get<float>() + b[2].get<float>() * 0.5f, 480.0f, 1.0f);
  EXPECT_NEAR(b[1].get<float>() + b[3].get<float>(), 720.0f, 1.0f);
  EXPECT_EQ(ClothingFaces(withBanner), 0) << "the clothing layer starts hidden";

  // Now the interstitial may load; give the app a moment to take it in after its picture.
  service.Release();
  const auto deadline = std::chrono::steady_clock::now() + testtime::Stretched(20s);
  while (service.interstitialImages() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  ASSERT_EQ(service.interstitialImages(), 1);
  std::this_thread::sleep_for(1s);

  const json ready = session.Map();
  const json* shirt = Named(ready["widgets"], "buttonClothing");
  ASSERT_TRUE(shirt);
  session.ClickAt(CentreOf(*shirt));
  const json shown = session.WaitForMap(
      [](const json& m) {
        return Listed(m, "interstitialAd") && Named(m["widgets"], "interstitialClose");
      },
      "the interstitial");
  ASSERT_TRUE(shown.is_object());
  EXPECT_EQ(shown["screens"].back(), "interstitialAd") << "on top of everything";
  EXPECT_TRUE(Named(shown["widgets"], "interstitialAd")) << "its picture takes taps";
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(ClothingFaces(session.Map()), 0) << "the action waits behind the advert";

  session.ClickAt(CentreOf(*Named(shown["widgets"], "interstitialClose")));
  const json after = session.WaitForMap(
      [](const json& m) { return !Listed(m, "interstitialAd") && ClothingFaces(m) > 0; },
      "the clothing layer after the advert");
  ASSERT_TRUE(after.is_object());
  EXPECT_FALSE(Named(after["widgets"], "interstitialClose"));
  session.QuitWithEscape("advert-interstitial.png");
}

}  // namespace
