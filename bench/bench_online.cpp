// The skin catalogue's downloads and the frame loop: a whole editor frame (welcome panel gone,
// catalogue shown) with nothing in flight, with the page's eight downloads in flight, and the
// frame in which all eight answers arrive (eight PNG decodes and previews); then the desktop
// web client's own Poll with eight transfers in flight against a server of ours on loopback.
// A frame at 60 frames a second has 16.7 ms.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "app/online/SkinAddress.h"
#include "app/screens/catalog/CatalogCanvas.h"
#include "app/screens/newskin/NewCharacterCanvas.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "platform/LoopbackServer.h"
#include "platform/desktop/CurlWeb.h"
#include "support/AppHarness.h"

namespace {

using namespace std::chrono_literals;

std::string SkinBytes() {
  engine::Image skin(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      skin.SetPixel8(x, y,
                     {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90, 255});
  std::vector<std::uint8_t> bytes;
  engine::EncodePng(skin, bytes);
  return {bytes.begin(), bytes.end()};
}

// Download log lines go to the terminal in the app; here they would measure the terminal.
struct QuietLog {
  QuietLog() { spdlog::set_level(spdlog::level::err); }
  ~QuietLog() { spdlog::set_level(spdlog::level::info); }
};

// The editor with the catalogue shown on a page of eight names.
struct CatalogEditor {
  CatalogEditor() {
    h.Frames(1);
    h.sceneRoot().view->masterCanvas->WelcomePanelClickedDelegate();
    h.Frames(1);
    for (int k = 0; k < 8; ++k) names.push_back("Bench" + std::to_string(k));
    catalog().skinNames = names;
    catalog().InitPage();
  }
  app::CatalogCanvas& catalog() { return *h.sceneRoot().view->newCharacter->catalogCanvas; }
  void Answer(const std::string& body, int heldPolls) {
    for (const std::string& n : names) {
      platform::FakeWeb::Answer a;
      a.body = body;
      a.heldPolls = heldPolls;
      h.web.SetAnswer(app::SkinAddress(catalog().skinUrl, n), a);
    }
  }
  QuietLog quiet;
  testing_app::AppHarness h;
  std::vector<std::string> names;
};

void BM_CatalogFrameIdle(benchmark::State& state) {
  CatalogEditor e;
  e.Answer(SkinBytes(), 0);
  e.catalog().Show();
  e.h.Frames(2);
  for (auto _ : state) e.h.Frames(1);
}
BENCHMARK(BM_CatalogFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_CatalogFrameEightInFlight(benchmark::State& state) {
  CatalogEditor e;
  e.Answer(SkinBytes(), 1 << 30);  // never answered while the benchmark runs
  e.catalog().Show();
  e.h.Frames(2);
  for (auto _ : state) e.h.Frames(1);
  state.counters["inFlight"] = static_cast<double>(e.catalog().running());
}
BENCHMARK(BM_CatalogFrameEightInFlight)->Unit(benchmark::kMicrosecond);

// The worst frame: the eight answers of a page come in together.
void BM_CatalogFrameEightArrive(benchmark::State& state) {
  CatalogEditor e;
  e.Answer(SkinBytes(), 0);
  e.catalog().Show();
  e.h.Frames(2);
  for (auto _ : state) {
    state.PauseTiming();
    e.catalog().LoadSkinsOnPage();
    state.ResumeTiming();
    e.h.Frames(1);
  }
  state.counters["running"] = static_cast<double>(e.catalog().running());
}
BENCHMARK(BM_CatalogFrameEightArrive)->Unit(benchmark::kMicrosecond);

// One preview, from the skin to the 160x320 image (eight of them in the frame above).
void BM_FormattedSkin(benchmark::State& state) {
  engine::Image skin;
  const std::string bytes = SkinBytes();
  engine::DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                    skin);
  for (auto _ : state) benchmark::DoNotOptimize(app::CatalogCanvas::formattedSkin(skin));
}
BENCHMARK(BM_FormattedSkin)->Unit(benchmark::kMicrosecond);

// The desktop client's Poll with eight transfers whose answers the server holds back: what the
// frame pays for the transfers alone while a page loads over a slow network.
void BM_CurlPollEightInFlight(benchmark::State& state) {
  std::mutex mutex;
  std::condition_variable wake;
  bool released = false;
  LoopbackServer loopback;
  loopback.server().Get("/skin/held.png", [&](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(mutex);
    wake.wait_for(lock, 60s, [&] { return released; });
    res.set_content("late", "text/plain");
  });
  if (!loopback.Start()) {
    state.SkipWithError("no loopback server");
    return;
  }
  {
    platform::CurlWeb web;
    int answered = 0;
    for (int k = 0; k < 8; ++k)
      web.Get(loopback.Url("/skin/held.png"), platform::WebRequest::Skin(),
              [&answered](platform::WebResponse) { ++answered; });
    // Let every connection get to the server first.
    const auto settle = std::chrono::steady_clock::now() + 200ms;
    while (std::chrono::steady_clock::now() < settle) web.Poll();
    for (auto _ : state) web.Poll();
    state.counters["answered"] = answered;
    {
      const std::lock_guard lock(mutex);
      released = true;
    }
    wake.notify_all();
  }
  loopback.Stop();
}
BENCHMARK(BM_CurlPollEightInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
