// The editor with the desktop's real advertising SDK (house adverts) and web client against an
// advert service of our own on loopback: the banner and the interstitial load from it and are
// drawn by the app; a service that fails every request brings the nine banner retries, the
// cross-promotion feed from the tenth failure on, and the end of interstitials after ten.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/services/AdController.h"
#include "app/services/AdView.h"
#include "engine/Log.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/ui/Image.h"
#include "platform/Ads.h"
#include "platform/LoopbackServer.h"
#include "platform/desktop/CurlWeb.h"
#include "platform/desktop/HouseAds.h"
#include "support/AppHarness.h"

namespace {

using namespace std::chrono_literals;

std::string Png(int width, int height) {
  engine::Image image(width, height);
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(engine::EncodePng(image, bytes).ok());
  return {bytes.begin(), bytes.end()};
}

// The web client and the SDK outlive the scene, as in main: the scene's banner holds a load of
// the client's until the scene goes.
struct Network {
  explicit Network(const std::string& adService) : ads(web, adService) {}
  platform::CurlWeb web;
  platform::HouseAds ads;
};

struct ServiceRun {
  ServiceRun(const std::string& adService, const std::string& promoService) : net(adService) {
    h.services.web = &net.web;
    h.services.ads = &net.ads;
    h.services.addresses.promoService = promoService;
    h.backend.SetFrameStep(0.05);  // 20 frames an app second: the retries come quickly
  }
  // Runs frames, with a little real time for the sockets, until `done` holds.
  bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      h.Frames(1);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  app::AdController& ad() { return *h.sceneRoot().controller->ad; }
  app::AdView& view() { return *h.world.FindObjectOfType<app::AdView>(); }

  Network net;
  testing_app::AppHarness h;
};

TEST(AdService, TheBannerAndTheInterstitialComeFromTheServiceAndTheAppDrawsThem) {
  LoopbackServer service;
  std::atomic<int> units{0};
  service.server().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    // The unit ids are one path segment each ("/" encoded); servers may decode it or not.
    const std::string& path = req.path;
    const bool banner = path.ends_with("0000000001.json");  // the default "bannerUnit"
    if (path.starts_with("/units/") && path.ends_with(".json")) {
      ++units;
      const std::string image = banner ? "/banner.png" : "/full.png";
      res.set_content(
          nlohmann::json{{"image", service.Url(image)}, {"link", "https://vexelbrush.app/quillon"}}
              .dump(),
          "application/json");
    } else if (path == "/banner.png") {
      res.set_content(Png(640, 100), "image/png");
    } else if (path == "/full.png") {
      res.set_content(Png(400, 600), "image/png");
    } else {
      res.status = 404;
    }
  });
  ASSERT_TRUE(service.Start());
  ServiceRun run(service.Url("/"), service.Url(""));
  ASSERT_TRUE(run.FramesUntil(
      [&] { return run.ad().InterstitialsAdReady() && run.view().banner->activeInHierarchy(); }));
  EXPECT_EQ(units.load(), 2);
  EXPECT_EQ(run.view().bannerImage->sprite->width(), 640);

  int runs = 0;
  ASSERT_TRUE(run.ad().ShowInterstitialIfReady([&runs] { ++runs; }));
  run.h.Frames(1);
  EXPECT_EQ(run.h.sceneRoot().screens().Top(), run.view().interstitial);
  EXPECT_EQ(run.view().interstitialImage->sprite->height(), 600);
  run.view().ClickInterstitialClose();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(run.h.sceneRoot().screens().empty());
  // The next interstitial is loaded 3 s later.
  ASSERT_TRUE(run.FramesUntil([&] { return run.ad().InterstitialsAdReady(); }));
  EXPECT_EQ(units.load(), 3);
}

TEST(AdService, AServiceThatFailsEveryRequestEndsInTheCrossPromotion) {
  LoopbackServer service;
  std::atomic<int> feeds{0};
  service.server().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/api/v2/ads") {
      ++feeds;
      res.set_content("[]", "application/json");
      return;
    }
    res.status = 503;
    res.set_content("busy", "text/plain");
  });
  ASSERT_TRUE(service.Start());
  engine::log::Capture log;
  ServiceRun run(service.Url("/ads/"), service.Url(""));
  ASSERT_TRUE(run.FramesUntil(
      [&] { return feeds.load() >= 1 && run.ad().interstitialRetryCounter >= 10; }));
  EXPECT_EQ(run.ad().bannerRetryCounter, 10);
  int bannerRetries = 0, intRetries = 0, intFailures = 0;
  for (const engine::log::Line& line : log.lines()) {
    bannerRetries += line.text.starts_with("Banner : Retry again (");
    intRetries += line.text.starts_with("Int : Retry again (");
    intFailures += line.text.starts_with("Interstitial ad failed to load an ad HTTP 503");
  }
  EXPECT_EQ(bannerRetries, 9);
  EXPECT_EQ(intRetries, 9);
  EXPECT_EQ(intFailures, 10);
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Banner : Retry again (9) in 3 seconds"));
  EXPECT_FALSE(run.ad().InterstitialsAdReady());
  EXPECT_FALSE(run.view().banner->activeInHierarchy());
}

}  // namespace
