// The cross-promotion feed and banner in the headless editor, with the desktop web client
// against a promotion service of our own on loopback: each reply a service could send ends
// with the banner showing one entry of the feed (title, description, artwork, link) or, for
// every failure, with nothing shown and one log line. Taps on the banner go through the real
// event system; links go to services.links, and the desktop's refuses every scheme but web
// and store links.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PromotionTestKit.h"
#include "app/online/SkinImages.h"
#include "app/promotion/CrossedPromotionBanner.h"
#include "app/promotion/JsonHelper.h"
#include "app/services/AdController.h"
#include "engine/Log.h"
#include "engine/image/Image.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/LoopbackServer.h"
#include "platform/desktop/CurlWeb.h"
#include "platform/desktop/DesktopLinks.h"

namespace testing_app {
namespace {

using namespace std::chrono_literals;
using httplib::Request;
using httplib::Response;

// The entries the service hands out, with artwork addresses filled in per test.
std::string Entry(const std::string& name, const std::string& artwork, const std::string& link,
                  const std::string& extra = "") {
  std::string e = "{\"name\": \"" + name + "\", \"description\": \"About " + name + "\"";
  if (!artwork.empty()) e += ", \"banner_artwork_url\": \"" + artwork + "\"";
  if (!link.empty()) e += ", \"playstore_url\": \"" + link + "\"";
  return e + extra + "}";
}

// The route handlers run on the server's side and read feeds and the two pictures through this,
// without a lock. Tests therefore fill in a feed before the load that asks for it, while no
// request for a feed is under way.
class CrossPromotionLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first path segment picks the body: /one/api/v2/ads answers with feeds["one"], and a name
    // with no entry gives a 404. Feed names have to be letters, digits or underscores to match the
    // pattern.
    loopback.server().Get(R"(/(\w+)/api/v2/ads)", [this](const Request& req, Response& res) {
      const auto found = feeds.find(req.matches[1]);
      if (found == feeds.end()) {
        res.status = 404;
        return;
      }
      res.set_content(found->second, "application/json");
    });
    loopback.server().Get("/art/quillon.png", [this](const Request&, Response& res) {
      res.set_content(PngBytes(artwork), "image/png");
    });
    // The delay keeps this artwork under way long enough for a test to see its entry shown, load
    // another feed and have that one's artwork arrive first.
    loopback.server().Get("/art/slow.png", [this](const Request&, Response& res) {
      std::this_thread::sleep_for(400ms);
      res.set_content(PngBytes(slowArtwork), "image/png");
    });
    // A real PNG whose size is the reason to turn it down, so the failure comes from the decoder's
    // limit and not from broken data.
    loopback.server().Get("/art/huge.png", [](const Request&, Response& res) {
      res.set_content(PngBytes(PatternImage(1100, 8, 3)), "image/png");
    });
    // The reply succeeds as HTTP, so the failure has to come from decoding the body.
    loopback.server().Get("/art/words.png", [](const Request&, Response& res) {
      res.set_content("no picture here", "text/plain");
    });
    // A failed start ends SetUp here and the test body is skipped, but TearDown still runs. It
    // copes with app being null.
    ASSERT_TRUE(loopback.Start());
    app = std::make_unique<AppHarness>();
    // The harness gets a plain pointer while the fixture keeps ownership, so web has to outlive
    // app.
    app->services.web = web.get();
    // Set before the first frames: until Load names a feed, the address leads to a segment that
    // feeds does not hold, which the handler answers with a 404.
    app->services.addresses.promoService = loopback.Url("/none");
    StartPastWelcome(*app);
  }
  void TearDown() override {
    // The app goes first because its services still point at web.
    app.reset();
    web.reset();  // before the server, so no kept-alive connection makes it wait
    loopback.Stop();
  }

  app::CrossedPromotionBanner& banner() {
    return *app->sceneRoot().controller->ad->crossedPromotionBanner;
  }
  bool shown() { return banner().gameObject().activeInHierarchy(); }
  // Loads the feed `name` (served at /name/api/v2/ads) and runs frames until the load and the
  // artwork downloads it started are over.
  void Load(const std::string& name) {
    // Waiting works by counting. The tasks already running are noted, the load must add one at
    // once, and the loop runs frames until the count is back and no artwork is outstanding. The
    // artwork count also covers a download begun for an earlier entry, which the test of a late
    // artwork relies on.
    app->services.addresses.promoService = loopback.Url("/" + name);
    const std::size_t others = app->world.tasks().running();
    app->sceneRoot().controller->ad->LoadCrossedPromotionBannerAd();
    ASSERT_EQ(app->world.tasks().running(), others + 1);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (app->world.tasks().running() > others || banner().downloading() > 0) {
      // A fatal assertion in a helper returns from the helper alone, so after a timeout the
      // calling test goes on to its own checks.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the load never ended";
      app->Frames(1);
      std::this_thread::sleep_for(2ms);
    }
  }
  // Comparing rfind at position 0 with 0 is a starts-with test. The capture gathers lines over the
  // whole test, so a test with several loads compares the number of lines before and after each
  // load.
  std::vector<std::string> PromotionLines() {
    std::vector<std::string> out;
    for (const engine::log::Line& l : log.lines())
      if (l.text.rfind("Cross promotion", 0) == 0) out.push_back(l.text);
    return out;
  }

  // The two pictures differ in shape, 40 by 30 against 30 by 40, so one cannot pass for the other
  // in a pixel comparison.
  const engine::Image artwork = PatternImage(40, 30, 7);
  const engine::Image slowArtwork = PatternImage(30, 40, 8);
  std::map<std::string, std::string> feeds;
  LoopbackServer loopback;
  std::unique_ptr<platform::CurlWeb> web = std::make_unique<platform::CurlWeb>();
  std::unique_ptr<AppHarness> app;
  // Constructed with the fixture, before SetUp builds the app, so lines logged while the app
  // starts are captured too.
  engine::log::Capture log;
};

TEST_F(CrossPromotionLoopback, AFeedOfOneEntryShowsItAndATapOpensItsStorePage) {
  feeds["one"] = "[" +
                 Entry("Quillon", loopback.Url("/art/quillon.png"),
                       "market://details?id=app.vexelbrush.quillon") +
                 "]";
  EXPECT_FALSE(shown()) << "hidden until an entry comes";
  EXPECT_FALSE(MapWidget(*app, "crossedPromotionBanner").is_object());
  Load("one");
  ASSERT_TRUE(shown());
  EXPECT_EQ(banner().textTitle->text, "Quillon");
  EXPECT_EQ(banner().textDescription->text, "About Quillon");
  EXPECT_EQ(banner().destination, "market://details?id=app.vexelbrush.quillon");
  ASSERT_TRUE(banner().logo->sprite);
  EXPECT_TRUE(SamePixels(*banner().logo->sprite, artwork)) << "the whole artwork";
  EXPECT_TRUE(PromotionLines().empty());

  // In the advert banner's place: bottom centre, 320 x 50 canvas units.
  const nlohmann::json w = MapWidget(*app, "crossedPromotionBanner");
  ASSERT_TRUE(w.is_object());
  EXPECT_EQ(w["text"], "Quillon");
  // The rectangle is x, y, width, height with y growing downwards, so x plus half the width is the
  // centre and y plus height is the bottom edge. The ratio 320 / 50 = 6.4 holds at whatever scale
  // the canvas is drawn.
  const auto& r = w["rect"];
  const glm::ivec2 window = app->world.screen().size;
  EXPECT_NEAR(r[0].get<float>() + r[2].get<float>() * 0.5f, window.x * 0.5f, 1.0f);
  EXPECT_NEAR(r[1].get<float>() + r[3].get<float>(), window.y, 1.0f);
  EXPECT_NEAR(r[2].get<float>() / r[3].get<float>(), 320.0f / 50.0f, 0.01f);

  // Taken just before the tap, so sounds played earlier do not count.
  const std::size_t clicks = app->audio.plays().size();
  ClickWidget(*app, "crossedPromotionBanner");
  EXPECT_EQ(app->links.opened, Strings{"market://details?id=app.vexelbrush.quillon"});
  EXPECT_EQ(app->audio.plays().size(), clicks + 1) << "one click sound";
}

TEST_F(CrossPromotionLoopback, EveryLoadShowsOneOfTheEntries) {
  feeds["two"] = "[" + Entry("Quillon", "", "market://details?id=a.q") + "," +
                 Entry("Marrowby", "", "market://details?id=a.m") + "]";
  std::set<std::string> seen;
  // If both entries are equally likely, 24 draws miss one of them with a chance of 2 / 2^24, about
  // one in eight million, so the check on seen does not fail by bad luck in practice.
  for (int k = 0; k < 24; ++k) {
    Load("two");
    ASSERT_TRUE(shown());
    const std::string title = banner().textTitle->text;
    seen.insert(title);
    // Title, description and link always of the same entry.
    EXPECT_EQ(banner().textDescription->text, "About " + title);
    EXPECT_EQ(banner().destination,
              title == "Quillon" ? "market://details?id=a.q" : "market://details?id=a.m");
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Marrowby", "Quillon"})) << "drawn at random";
}

TEST_F(CrossPromotionLoopback, AnEntryWithoutAStoreLinkShowsButATapDoesNothing) {
  // Entry drops an empty link, so the feed has no playstore_url member at all, and the banner's
  // destination stays empty.
  feeds["nolink"] = "[" + Entry("Quillon", loopback.Url("/art/quillon.png"), "") + "]";
  Load("nolink");
  ASSERT_TRUE(shown());
  EXPECT_EQ(banner().textTitle->text, "Quillon");
  EXPECT_EQ(banner().destination, "");
  ClickWidget(*app, "crossedPromotionBanner");
  EXPECT_TRUE(app->links.opened.empty());
}

TEST_F(CrossPromotionLoopback, RepliesThatAreNoFeedShowNothingAndSayWhyOnce) {
  // The brackets are never closed, so this body is malformed as well as deep, and the reason
  // expected below is the malformed text.
  std::string deep(100000, '[');
  // The name alone is 300 * 1024 = 307200 bytes. The entry is otherwise well formed, so size is
  // the one reason to refuse it.
  std::string huge = "[" + Entry(std::string(300 << 10, 'a'), "", "market://details?id=x") + "]";
  const std::string entry = Entry("Evil", "", "market://details?id=evil");
  struct Case {
    const char* feed;  // the path segment; its body below, none for a 404
    std::string body;
    const char* reason;
  } const cases[] = {
      {"missing", "", "HTTP 404"},
      {"html", "<html><body>Service Unavailable</body></html>", "not JSON"},
      {"object", "{\"array\": [" + entry + "]}", "top level"},
      {"wrapped", "[], \"array\": [" + entry + "]", "not JSON"},
      {"closed", "[]} junk", "not JSON"},
      {"numbers", "[1, 2, 3]", "element 0"},
      {"latin", "[{\"name\": \"caf\xE9\"}]", "not JSON"},
      {"deep", deep, "not JSON"},
      {"huge", huge, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed);
    // Of the reasons listed, just "HTTP 404" begins with H. That case gets no body, so the handler
    // finds no feed of that name and sends the 404.
    if (*c.reason != 'H') feeds[c.feed] = c.body;
    const std::size_t before = PromotionLines().size();
    Load(c.feed);
    EXPECT_FALSE(shown());
    // The cases share one app and none of them may fill the banner, so a destination left by any
    // earlier case would show up here as well.
    EXPECT_EQ(banner().destination, "");
    const std::vector<std::string> lines = PromotionLines();
    // Fatal, because the lines below call back() on the list.
    ASSERT_EQ(lines.size(), before + 1) << "one line";
    EXPECT_NE(lines.back().find(c.reason), std::string::npos) << lines.back();
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, lines.back()));
  }
}

TEST_F(CrossPromotionLoopback, AnEmptyFeedLeavesTheBannerAsItWas) {
  feeds["empty"] = "[]";
  Load("empty");
  EXPECT_FALSE(shown());
  feeds["one"] = "[" + Entry("Quillon", "", "market://details?id=a.q") + "]";
  Load("one");
  ASSERT_TRUE(shown());
  // The second empty feed meets a banner that is already filled, where the first met a hidden one;
  // both must leave it as it is.
  Load("empty");
  EXPECT_TRUE(shown()) << "nothing hides it again";
  EXPECT_EQ(banner().textTitle->text, "Quillon");
  EXPECT_EQ(banner().destination, "market://details?id=a.q");
  for (const engine::log::Line& l : log.lines())
    EXPECT_NE(l.level, engine::log::Level::Error) << "an empty feed is no failure: " << l.text;
}

TEST_F(CrossPromotionLoopback, ArtworkThatFailsIsOneInfoLineAndTheRestStays) {
  feeds["good"] = "[" + Entry("Quillon", loopback.Url("/art/quillon.png"), "market://q") + "]";
  Load("good");
  ASSERT_TRUE(banner().logo->sprite);
  // Holding the pointer lets the loop check that the banner keeps the very same image object, not
  // merely one with equal pixels.
  const std::shared_ptr<engine::Image> picture = banner().logo->sprite;
  struct Case {
    const char* feed;
    std::string artwork;
    const char* reason;
  } const cases[] = {
      {"gone", loopback.Url("/art/gone.png"), "HTTP 404"},
      {"words", loopback.Url("/art/words.png"), "PNG: "},
      {"huge", loopback.Url("/art/huge.png"), "PNG: "},  // wider than 1024
      {"scheme", "file:///etc/passwd", ""},
      {"none", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed);
    // The feed's name also serves as title, description and store id, so the texts checked after
    // each load can only come from that case's entry.
    feeds[c.feed] =
        "[" + Entry(c.feed, c.artwork, "market://details?id=a." + std::string(c.feed)) + "]";
    const std::size_t before = PromotionLines().size();
    Load(c.feed);
    EXPECT_TRUE(shown());
    EXPECT_EQ(banner().textTitle->text, c.feed);
    EXPECT_EQ(banner().textDescription->text, "About " + std::string(c.feed));
    EXPECT_EQ(banner().destination, "market://details?id=a." + std::string(c.feed));
    EXPECT_EQ(banner().logo->sprite, picture) << "the previous picture";
    const std::vector<std::string> lines = PromotionLines();
    ASSERT_EQ(lines.size(), before + 1) << "one line";
    // An empty reason is found in any text, so for the last two cases the checks that count are
    // the single line and its Info level.
    EXPECT_NE(lines.back().find(c.reason), std::string::npos) << lines.back();
    EXPECT_TRUE(log.Contains(engine::log::Level::Info, lines.back()));
  }
}

// The first entry's artwork comes after the second entry has replaced it: the picture stays
// the second app's.
TEST_F(CrossPromotionLoopback, AnArtworkThatComesAfterItsEntryWasReplacedIsDropped) {
  feeds["slow"] = "[" + Entry("Slow", loopback.Url("/art/slow.png"), "market://s") + "]";
  feeds["fast"] = "[" + Entry("Fast", loopback.Url("/art/quillon.png"), "market://f") + "]";
  app->services.addresses.promoService = loopback.Url("/slow");
  app->sceneRoot().controller->ad->LoadCrossedPromotionBannerAd();
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // Load cannot be used here, since it would wait for the slow artwork too. This loop stops as
  // soon as the entry shows, while its picture is still on its way.
  while (!shown() && std::chrono::steady_clock::now() < deadline) {
    app->Frames(1);
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(banner().textTitle->text, "Slow");
  ASSERT_EQ(banner().downloading(), 1) << "its artwork is on its way";
  Load("fast");  // runs until both artworks are in
  EXPECT_EQ(banner().textTitle->text, "Fast");
  ASSERT_TRUE(banner().logo->sprite);
  // By now the 30 by 40 picture has arrived as well, so a late artwork that overwrote the newer
  // one would be caught. Dropping it logs nothing.
  EXPECT_TRUE(SamePixels(*banner().logo->sprite, artwork)) << "the second app's picture";
  EXPECT_TRUE(PromotionLines().empty());
}

TEST_F(CrossPromotionLoopback, TheColourMembersChangeNothingOnScreen) {
  // Passed to Entry as the extra text, hence the leading comma. The two feeds are otherwise
  // identical, so a difference in the draw lists could only come from these members.
  const std::string colours =
      R"(, "banner_name_color": "#FF0000", "banner_description_color": "#00FF00",)"
      R"( "banner_bg_color": "#0000FF", "appstore_url": "https://apps.apple.com/x")";
  feeds["plain"] = "[" + Entry("Quillon", "", "market://details?id=a.q") + "]";
  feeds["coloured"] = "[" + Entry("Quillon", "", "market://details?id=a.q", colours) + "]";
  auto drawn = [&](const char* feed) {
    Load(feed);
    engine::ui::DrawList list;
    app->events.BuildDrawList(app->world, list);
    return list;
  };
  const engine::ui::DrawList plain = drawn("plain");
  const engine::ui::DrawList coloured = drawn("coloured");
  // Two empty lists would compare equal, so the comparison means something only if the banner was
  // drawn.
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(plain, coloured);
}

TEST_F(CrossPromotionLoopback, LongTextsAreCutToWhatTheBannerShows) {
  std::string longName;
  for (int k = 0; k < 100; ++k) longName += "\xC3\xA9";  // é, two bytes each
  feeds["long"] = "[" + Entry(longName, "", "market://q") + "]";
  Load("long");
  const std::string& title = banner().textTitle->text;
  // The limit counts characters, not bytes. Each letter here takes two bytes, so the kept part is
  // twice the limit in bytes, followed by the ellipsis. A cut by bytes would keep half as many
  // letters.
  EXPECT_EQ(title, longName.substr(0, 2 * app::CrossedPromotionBanner::kMaxTitleChars) + "\u2026");
}

// The desktop's links with a stand-in xdg-open that notes what it is given: a link of another
// scheme from the feed never reaches it.
TEST_F(CrossPromotionLoopback, ALinkOfAnotherSchemeIsNeverOpened) {
  namespace fs = std::filesystem;
  // mkdtemp writes the generated name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/vx-promo-links-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path opened = dir / "opened.txt";
  {
    // The inner block closes the file before it is made executable and run; its text has to be on
    // disk by then.
    std::ofstream script(dir / "xdg-open");
    // Each call appends its first argument as one line. The quotes around $1 keep a link with
    // blanks in one piece.
    script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  // The lookup gives a PATH holding nothing but the temporary directory and reports other
  // variables as unset, so the script above is the xdg-open that is found.
  platform::DesktopLinks links([dir](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "PATH") return dir.string();
    return std::nullopt;
  });
  app->services.links = &links;
  // The refused links include one with no scheme that reads like a command option, and one with
  // the store scheme whose id holds a semicolon and a blank.
  const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "intent://x#Intent;end",
                           "--help", "market://details?id=a;rm -rf"};
  for (const char* link : refused) {
    SCOPED_TRACE(link);
    feeds["bad"] = "[" + Entry("Quillon", "", link) + "]";
    Load("bad");
    ClickWidget(*app, "crossedPromotionBanner");
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "not opened"));
  }
  feeds["good"] = "[" + Entry("Quillon", "", "market://details?id=app.vexelbrush.quillon") + "]";
  Load("good");
  ClickWidget(*app, "crossedPromotionBanner");
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!fs::exists(opened) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  // The shell creates the file when it opens the redirection, before printf writes to it, so
  // existence alone does not mean the line is there. The pause also leaves time for an unwanted
  // extra line.
  std::this_thread::sleep_for(100ms);
  std::ifstream in(opened);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The store link arrives in its web form, and the single line shows that none of the refused
  // links reached the script.
  EXPECT_EQ(lines, Strings{"https://play.google.com/store/apps/details?id=app.vexelbrush.quillon"});
  // The local links object dies at the end of this body while the app lives until TearDown, so the
  // harness's own links go back in.
  app->services.links = &app->links;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace testing_app
