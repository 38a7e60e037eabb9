// The online skins end to end in the headless editor: the desktop web client against a skin
// service of our own on loopback that answers in every way a server can, or fails to. Every
// download ends in the skin, the size error or the online-load error, with the waiting dialog
// closed; the catalogue fills the slots whose answers are skins and leaves the others empty;
// a page turn, like hiding it mid-download, stops what is still running, connections and all.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "SkinImages.h"
#include "app/online/RandomSkinController.h"
#include "app/screens/catalog/CatalogCanvas.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/WaitingCanvas.h"
#include "app/screens/newskin/NewCharacterCanvas.h"
#include "engine/ui/Text.h"
#include "platform/LoopbackServer.h"
#include "platform/desktop/CurlWeb.h"
#include "support/AppHarness.h"

namespace testing_app {
namespace {

using namespace std::chrono_literals;

constexpr const char* kByName = "1. Check Internet connection.\n2. Check if the name is correct.";

class OnlineLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    Route(loopback.server());
    ASSERT_TRUE(loopback.Start());
    app = std::make_unique<AppHarness>();
    app->services.web = web.get();
    app->services.skinService = loopback.Url("/skin/");
    app->Frames(1);
  }
  void TearDown() override {
    {
      const std::lock_guard lock(mutex);
      released = true;
    }
    wake.notify_all();
    app.reset();
    web.reset();  // before the server, so no kept-alive connection makes it wait
    loopback.Stop();
  }

  void Route(httplib::Server& s) {
    using httplib::Request;
    using httplib::Response;
    auto png = [](std::string bytes) {
      return [bytes](const Request&, Response& res) { res.set_content(bytes, "image/png"); };
    };
    s.Get("/skin/Classic.png", png(PngBytes(skin64)));
    s.Get("/skin/Legacy.png", png(PngBytes(skin32)));
    s.Get("/skin/Huge.png", png(PngBytes(PatternImage(128, 128, 3))));
    s.Get("/skin/Wide.png", png(PngBytes(PatternImage(5000, 1, 3))));  // too large to decode
    s.Get("/skin/Two Words.png", png(PngBytes(skin64)));  // the path as the server decodes it
    s.Get("/skin/Words.png",
          [](const Request&, Response& res) { res.set_content("just some words", "text/plain"); });
    s.Get("/skin/Broken.png", [](const Request&, Response& res) {
      res.status = 500;
      res.set_content("oops", "text/plain");
    });
    // A skin in five parts a tenth of a second apart.
    s.Get("/skin/Slow.png", [bytes = PngBytes(skin64)](const Request&, Response& res) {
      res.set_chunked_content_provider(
          "image/png", [bytes](size_t offset, httplib::DataSink& sink) {
            if (offset >= bytes.size()) {
              sink.done();
              return true;
            }
            std::this_thread::sleep_for(100ms);
            const std::size_t part = std::min(bytes.size() - offset, bytes.size() / 5 + 1);
            return sink.write(bytes.data() + offset, part);
          });
    });
    // Promises a whole skin, sends its first hundred bytes and hangs up.
    s.Get("/skin/Cut.png", [bytes = PngBytes(skin64)](const Request&, Response& res) {
      res.set_content_provider(bytes.size(), "image/png",
                               [bytes](size_t, size_t, httplib::DataSink& sink) {
                                 sink.write(bytes.data(), 100);
                                 return false;
                               });
    });
    // Never ends, until the client goes or the test does.
    s.Get("/skin/Endless.png", [this](const Request&, Response& res) {
      res.set_chunked_content_provider("image/png", [this](size_t, httplib::DataSink& sink) {
        const std::string chunk(16 << 10, 'z');
        return !Released() && sink.write(chunk.data(), chunk.size());
      });
    });
    s.Get("/skin/Loop.png",
          [](const Request&, Response& res) { res.set_redirect("/skin/Loop.png"); });
    s.Get("/skin/Moved.png",
          [](const Request&, Response& res) { res.set_redirect("/skin/Classic.png"); });
    // Holds its answer until the test ends (or 5 s).
    s.Get("/skin/Held.png", [this](const Request&, Response& res) {
      std::unique_lock lock(mutex);
      wake.wait_for(lock, 5s, [this] { return released; });
      res.set_content("late", "text/plain");
    });
    // The three shapes of a hung service, each until the test ends (or 20 s): it reads the
    // request and never answers; it sends the headers, then nothing; it trickles a byte every
    // half second.
    s.Get("/skin/Silent.png", [this](const Request&, Response& res) {
      std::unique_lock lock(mutex);
      wake.wait_for(lock, 20s, [this] { return released; });
      res.set_content("late", "text/plain");
    });
    s.Get("/skin/Stalled.png", [this](const Request&, Response& res) {
      res.set_chunked_content_provider("image/png", [this](size_t, httplib::DataSink&) {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, 20s, [this] { return released; });
        return false;
      });
    });
    s.Get("/skin/Trickle.png", [this](const Request&, Response& res) {
      res.set_chunked_content_provider("image/png", [this](size_t offset, httplib::DataSink& sink) {
        std::unique_lock lock(mutex);
        if (offset >= 40 || wake.wait_for(lock, 500ms, [this] { return released; })) return false;
        return sink.write("\x89", 1);
      });
    });
  }
  bool Released() {
    const std::lock_guard lock(mutex);
    return released;
  }

  app::ErrorCanvas& error() { return *app->sceneRoot().view->errorCanvas; }
  app::WaitingCanvas& waiting() { return *app->sceneRoot().view->waitingCanvas; }
  // Frames, with a little real time between them, until `done` holds; false after 10 s.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app->Frames(1);
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  // Room enough for a loaded machine; the hung server's test has a short limit of its own.
  static platform::CurlWebOptions Timeouts(std::chrono::milliseconds total = 10s) {
    platform::CurlWebOptions options;
    options.connectTimeout = 5s;
    options.totalTimeout = total;
    return options;
  }

  const engine::Image skin64 = PatternImage(64, 64, 11);
  const engine::Image skin32 = PatternImage(64, 32, 12);
  std::mutex mutex;
  std::condition_variable wake;
  bool released = false;
  LoopbackServer loopback;
  std::unique_ptr<platform::CurlWeb> web = std::make_unique<platform::CurlWeb>(Timeouts());
  std::unique_ptr<AppHarness> app;
};

TEST_F(OnlineLoopback, EveryAnswerOfTheServiceEndsInItsResult) {
  struct Case {
    const char* name;
    const char* title;  // the error dialog's; null: the skin loads
    const char* message;
    const engine::Image* skin;
  };
  const Case cases[] = {
      {"Classic", nullptr, nullptr, &skin64},
      {"Legacy", nullptr, nullptr, &skin32},
      {"Two Words", nullptr, nullptr, &skin64},  // asked for as Two%20Words
      {"Moved", nullptr, nullptr, &skin64},      // one redirect is followed
      {"Slow", nullptr, nullptr, &skin64},
      {"Huge", "Loading Skin Error", "128x128", nullptr},
      {"Wide", "Loading Skin Error", "5000x1", nullptr},
      {"Words", "Can't download skin", kByName, nullptr},
      {"Nobody", "Can't download skin", kByName, nullptr},  // 404
      {"Broken", "Can't download skin", kByName, nullptr},  // 500
      {"Cut", "Can't download skin", kByName, nullptr},
      {"Endless", "Can't download skin", kByName, nullptr},  // over the skin cap
      {"Loop", "Can't download skin", kByName, nullptr},     // too many redirects
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->character().LoadSteveSkin();
    const engine::Image before = app->character().document().ToImage();
    error().Hide();
    waiting().ShowLoadingSkinOnlineWaiting();
    app->character().LoadSkinOnline(c.name);
    ASSERT_TRUE(RunUntil([&] { return !waiting().shown(); })) << "the download never ended";
    if (c.title) {
      ASSERT_TRUE(error().shown());
      EXPECT_EQ(error().title->text, c.title);
      EXPECT_EQ(error().info->text, c.message);
      EXPECT_TRUE(SamePixels(app->character().document().ToImage(), before))
          << "the skin is unchanged";
    } else {
      EXPECT_FALSE(error().shown()) << error().title->text << ": " << error().info->text;
      EXPECT_TRUE(UpperHalfIs(app->character().document().ToImage(), *c.skin));
    }
  }
}

TEST_F(OnlineLoopback, AServerThatNeverAnswersTimesOutIntoTheRandomError) {
  SilentListener silent;
  ASSERT_TRUE(silent.ok());
  platform::CurlWeb shortWeb(Timeouts(1500ms));
  app->services.web = &shortWeb;
  app->services.skinService = silent.Url("/skin/");
  app->sceneRoot().controller->randomSkin->skinNames = {"Anyone"};
  waiting().ShowLoadingSkinOnlineWaiting();
  app->character().LoadRandomSkinOnline();
  app->Frames(10);
  EXPECT_TRUE(waiting().shown()) << "still waiting while the connection hangs";
  ASSERT_TRUE(RunUntil([&] { return !waiting().shown(); }));
  ASSERT_TRUE(error().shown());
  EXPECT_EQ(error().title->text, "Can't download skin");
  EXPECT_EQ(error().info->text, "Please try again.");
  app->services.web = web.get();
}

// A hung service, in each of its shapes, fails within the stall limit (shortened here) long
// before the total time: a lookup by name ends in its error dialog, the catalogue's slot stays
// empty while the others fill.
TEST_F(OnlineLoopback, AHungServiceFailsInTheStallTimeAsEachKindFails) {
  platform::CurlWebOptions options = Timeouts(60s);
  options.stallTime = 2s;
  platform::CurlWeb stallingWeb(options);
  app->services.web = &stallingWeb;
  const auto start = std::chrono::steady_clock::now();
  for (const char* name : {"Silent", "Stalled", "Trickle"}) {
    SCOPED_TRACE(name);
    error().Hide();
    waiting().ShowLoadingSkinOnlineWaiting();
    app->character().LoadSkinOnline(name);
    ASSERT_TRUE(RunUntil([&] { return !waiting().shown(); })) << "still waiting";
    ASSERT_TRUE(error().shown());
    EXPECT_EQ(error().title->text, "Can't download skin");
    EXPECT_EQ(error().info->text, kByName);
  }
  error().Hide();

  app::CatalogCanvas& catalog = *app->sceneRoot().view->newCharacter->catalogCanvas;
  catalog.skinUrl = loopback.Url("/skin/");
  catalog.skinNames = {"Silent", "Classic", "Stalled", "Trickle",
                       "Legacy", "Classic", "Legacy",  "Classic"};
  catalog.InitPage();
  catalog.Show();
  ASSERT_TRUE(RunUntil([&] { return catalog.running() == 0; }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "not the total time";
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(catalog.skinNames[k]);
    const bool hung = k == 0 || k == 2 || k == 3;
    EXPECT_EQ(catalog.skinsArray[k] == nullptr, hung);
  }
  EXPECT_FALSE(error().shown()) << "the catalogue's failures are silent";
  catalog.ButtonCancelClicked();
  app->services.web = web.get();
}

TEST_F(OnlineLoopback, TheCatalogueFillsTheSlotsThatGotSkins) {
  app::CatalogCanvas& catalog = *app->sceneRoot().view->newCharacter->catalogCanvas;
  catalog.skinUrl = loopback.Url("/skin/");
  catalog.skinNames = {"Classic", "Words", "Legacy", "Nobody", "Huge", "Cut", "Slow", "Loop"};
  catalog.InitPage();
  catalog.Show();
  ASSERT_TRUE(RunUntil([&] { return catalog.running() == 0; }));
  const bool filled[8] = {true, false, true, false, true, false, true, false};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(catalog.skinNames[k]);
    EXPECT_EQ(catalog.skinsArray[k] != nullptr, filled[k]);
    EXPECT_EQ(catalog.namesArray[k], filled[k] ? catalog.skinNames[k] : "");
  }
  EXPECT_FALSE(error().shown()) << "the catalogue's failures are silent";
  catalog.ApplySkin(2);
  EXPECT_FALSE(catalog.shown());
  EXPECT_TRUE(UpperHalfIs(app->character().document().ToImage(), skin32)) << "the 64x32 skin is on";
}

// The sockets the process holds open, connections and listeners alike.
int OpenSockets() {
  int sockets = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    const auto target = std::filesystem::read_symlink(entry.path(), linkError);
    if (!linkError && target.string().rfind("socket:", 0) == 0) ++sockets;
  }
  return sockets;
}

TEST_F(OnlineLoopback, PageTurnsAgainstAHungServiceKeepOnlyOnePageOfConnections) {
  SilentListener silent;
  ASSERT_TRUE(silent.ok());
  app::CatalogCanvas& catalog = *app->sceneRoot().view->newCharacter->catalogCanvas;
  catalog.skinUrl = silent.Url("/skin/");
  catalog.skinNames.clear();
  for (int k = 0; k < 8 * 40; ++k) catalog.skinNames.push_back("Hung" + std::to_string(k));
  catalog.InitPage();
  const int idle = OpenSockets();
  catalog.Show();
  for (int turn = 0; turn < 40; ++turn) {
    app->Frames(2);  // each page's eight connections get under way
    catalog.NextPage();
  }
  app->Frames(2);
  EXPECT_EQ(catalog.running(), 8u);
  // The web client's own thread closes what a cancel lets go of, soon but not at once: wait a
  // little, well short of the transfers' own time limits, which would close them anyway. A
  // count taken while that thread closes and the library opens and drops short-lived sockets of
  // its own can read low and then high again, so the count must hold for a few reads in a row.
  const auto closesTo = [&](int most) {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    int count = OpenSockets(), held = 0;
    while (held < 5 && std::chrono::steady_clock::now() < deadline) {
      app->Frames(1);
      std::this_thread::sleep_for(5ms);
      count = OpenSockets();
      held = count <= most ? held + 1 : 0;
    }
    return count;
  };
  EXPECT_LE(closesTo(idle + 8), idle + 8) << "the earlier pages' connections are closed";
  catalog.ButtonCancelClicked();
  EXPECT_LE(closesTo(idle), idle);
}

TEST_F(OnlineLoopback, HidingTheCatalogueMidDownloadStopsItCleanly) {
  app::CatalogCanvas& catalog = *app->sceneRoot().view->newCharacter->catalogCanvas;
  catalog.skinUrl = loopback.Url("/skin/");
  catalog.skinNames = {"Held", "Endless", "Held", "Endless", "Held", "Slow", "Held", "Endless"};
  catalog.InitPage();
  catalog.Show();
  app->Frames(5);
  EXPECT_GT(catalog.running(), 0u);
  catalog.ButtonCancelClicked();
  EXPECT_EQ(catalog.running(), 0u);
  app->Frames(30);
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(catalog.skinsArray[k]);
  EXPECT_FALSE(catalog.shown());
}

}  // namespace
}  // namespace testing_app
