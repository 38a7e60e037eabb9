// The desktop's house adverts against an advert service of our own on loopback (cpp-httplib)
// through the real web client: creatives that load, replies and images that are not adverts,
// HTTP errors and a service that is not there, each failing the load with an AdError that says
// why; the interstitial's one showing and its notifications; and, over the scripted web client,
// that a banner or the SDK going away drops the loads in flight.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "platform/desktop/CurlWeb.h"
#include "platform/desktop/HouseAds.h"
#include "platform/fake/FakeWeb.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Encodes a picture of one opaque colour in memory. The banner test looks for that colour after
// the picture has been served, fetched and decoded.
std::string Png(int width, int height) {
  engine::Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetPixel8(x, y, {200, 40, 90, 255});
  std::vector<std::uint8_t> bytes;
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
  // nothing.
  EXPECT_TRUE(engine::EncodePng(image, bytes).ok());
  return {bytes.begin(), bytes.end()};
}

// The smallest reply that counts as an advert: a JSON object with both members as strings. dump()
// does the escaping, so odd links stay valid JSON.
std::string Unit(const std::string& image, const std::string& link) {
  return nlohmann::json{{"image", image}, {"link", link}}.dump();
}

// One canned answer of the service; the defaults describe a successful JSON reply.
struct Reply {
  int status = 200;
  std::string body;
  std::string type = "application/json";
};

// The advert service: answers from a table of paths (others: 404) and counts what was asked.
class HouseAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One pattern catches every path, and the table decides. The handler runs on the server's side
    // while the test thread changes the table, hence the lock.
    server_.server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      const std::lock_guard lock(mutex_);
      // Counted before the lookup, so a request that ends in 404 counts too.
      ++asked_[req.path];
      const auto it = replies_.find(req.path);
      if (it == replies_.end()) {
        res.status = 404;
        return;
      }
      res.status = it->second.status;
      res.set_content(it->second.body, it->second.type.c_str());
    });
    ASSERT_TRUE(server_.Start());
    // Created only after the server has started, because the service address is taken from the
    // running server.
    ads_ = std::make_unique<HouseAds>(web_, server_.Url("/"));
  }

  // Serving a path again replaces its earlier reply, which lets a test change the service between
  // two loads.
  void Serve(const std::string& path, std::string body, int status = 200,
             std::string type = "application/json") {
    const std::lock_guard lock(mutex_);
    replies_[path] = Reply{status, std::move(body), std::move(type)};
  }
  // A unit whose image is served at /img/<unit>.png.
  void ServeUnit(const std::string& unit, const std::string& png,
                 const std::string& link = "https://vexelbrush.app/quillon") {
    Serve("/units/" + unit + ".json", Unit(server_.Url("/img/" + unit + ".png"), link));
    Serve("/img/" + unit + ".png", png, 200, "image/png");
  }
  // Reading through operator[] adds a zero for a path that was never asked, so the answer is 0 and
  // not an error.
  int Asked(const std::string& path) {
    const std::lock_guard lock(mutex_);
    return asked_[path];
  }

  // Drives the web client from the test's thread. The condition is tested before each Poll, so
  // nothing is polled when it already holds, and after 5 seconds the result is false.
  bool PollUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      web_.Poll();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  struct Loaded {
    std::shared_ptr<InterstitialAd> ad;
    std::optional<AdError> error;
  };
  // An empty result means the callback never came. Otherwise it holds what the callback delivered,
  // an advert or an error, so the caller can check both sides.
  std::optional<Loaded> LoadInterstitial(HouseAds& ads, const std::string& unit) {
    std::optional<Loaded> got;
    ads.LoadInterstitial(unit, AdRequest{},
                         [&got](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                           got = Loaded{std::move(ad), std::move(e)};
                         });
    EXPECT_TRUE(PollUntil([&got] { return got.has_value(); })) << unit;
    return got;
  }
  // The banner's next load: nothing when it loaded, else the failure's text.
  std::optional<std::string> LoadBanner(BannerView& banner) {
    bool ended = false;
    std::optional<std::string> failure;
    // Both callbacks are replaced on every call, so one banner can be loaded again and each load
    // reports to its own call's variables.
    banner.onBannerAdLoaded = [&] { ended = true; };
    banner.onBannerAdLoadFailed = [&](const AdError& e) {
      ended = true;
      failure = e.ToString();
    };
    banner.LoadAd(AdRequest{});
    EXPECT_TRUE(PollUntil([&ended] { return ended; }));
    return failure;
  }

  LoopbackServer server_;
  // Declared before ads_, which is built on it, so it is destroyed after ads_.
  CurlWeb web_;
  std::unique_ptr<HouseAds> ads_;
  // Guards the replies and the counters, the two tables that the server's handler and the test
  // both touch.
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> asked_;
};

TEST(HouseAdsAddress, AUnitIsOnePercentEncodedSegmentBelowTheService) {
  FakeWeb web;
  // A service address with or without a slash at the end has to give the same unit address, with
  // exactly one slash at the join.
  for (const char* service : {"http://127.0.0.1:8080/ads", "http://127.0.0.1:8080/ads/"}) {
    HouseAds ads(web, service);
    // The slash inside the unit id becomes %2F; left as it is, it would split the id into two path
    // segments.
    EXPECT_EQ(ads.UnitAddress("ca-app-pub-0000000000000000/0000000001"),
              "http://127.0.0.1:8080/ads/units/ca-app-pub-0000000000000000%2F0000000001.json");
    // Slash, space and question mark become %2F, %20 and %3F. The two dots may stay, because with
    // the slash encoded they no longer form a segment that climbs out of /units/.
    EXPECT_EQ(ads.UnitAddress("../a b?"), "http://127.0.0.1:8080/ads/units/..%2Fa%20b%3F.json");
  }
}

TEST_F(HouseAdsTest, InitialisesAtOnce) {
  int done = 0;
  // The callback has to run inside the call: nothing is polled before the check.
  ads_->Initialize([&done] { ++done; });
  EXPECT_EQ(done, 1);
}

TEST_F(HouseAdsTest, ABannerLoadsItsCreativeAndKeepsItWhenALaterLoadFails) {
  ServeUnit("bottom", Png(640, 100), "market://details?id=app.vexelbrush.quillon");
  auto banner = ads_->CreateBanner("bottom", BannerSize::Standard, BannerPosition::Bottom);
  EXPECT_EQ(banner->Creative(), nullptr);
  // No failure text means that the load succeeded.
  EXPECT_EQ(LoadBanner(*banner), std::nullopt);
  const AdCreative* creative = banner->Creative();
  ASSERT_NE(creative, nullptr);
  ASSERT_NE(creative->image, nullptr);
  EXPECT_EQ(creative->image->width(), 640);
  EXPECT_EQ(creative->image->height(), 100);
  EXPECT_EQ(creative->image->GetPixel8(3, 3), (engine::Rgba8{200, 40, 90, 255}));
  EXPECT_EQ(creative->link, "market://details?id=app.vexelbrush.quillon");
  // One load costs one request for the unit and one for its picture, with no repeats.
  EXPECT_EQ(Asked("/units/bottom.json"), 1);
  EXPECT_EQ(Asked("/img/bottom.png"), 1);

  // From here on the same unit fails. The picture is still served, so the failure can only come
  // from the unit's own reply.
  Serve("/units/bottom.json", "down for maintenance", 503, "text/plain");
  const std::optional<std::string> failure = LoadBanner(*banner);
  ASSERT_TRUE(failure.has_value());
  // rfind with position 0 matches only at the start, so this asks whether the text begins with the
  // status.
  EXPECT_EQ(failure->rfind("HTTP 503", 0), 0u) << *failure;
  ASSERT_NE(banner->Creative(), nullptr) << "the last advert stays up";
  EXPECT_EQ(banner->Creative()->image->width(), 640);

  // A failed load keeps the last advert, but Destroy has to drop it.
  banner->Destroy();
  EXPECT_EQ(banner->Creative(), nullptr);
}

TEST_F(HouseAdsTest, AnInterstitialShowsOnceAndReportsThePersonsClickAndClose) {
  ServeUnit("full", Png(720, 1280));
  const std::optional<Loaded> got = LoadInterstitial(*ads_, "full");
  ASSERT_TRUE(got.has_value());
  ASSERT_FALSE(got->error.has_value()) << got->error->ToString();
  // The reference points into `got`, which keeps the advert alive to the end of the test.
  InterstitialAd& ad = *got->ad;
  EXPECT_NE(ad.ResponseInfo().find(server_.Url("/units/full.json")), std::string::npos)
      << ad.ResponseInfo();
  ASSERT_NE(ad.Creative(), nullptr);
  EXPECT_EQ(ad.Creative()->image->height(), 1280);
  EXPECT_EQ(ad.Creative()->link, "https://vexelbrush.app/quillon");

  int clicked = 0, closed = 0;
  ad.onAdClicked = [&] { ++clicked; };
  ad.onAdFullScreenContentClosed = [&] { ++closed; };
  // Closing before Show must not notify, or a game waiting for the close would go on too early.
  ad.ReportClosed();
  EXPECT_EQ(closed, 0) << "not shown: nothing to close";
  EXPECT_TRUE(ad.CanShowAd());
  EXPECT_FALSE(ad.Presenting());
  ad.Show();
  EXPECT_TRUE(ad.Presenting());
  EXPECT_FALSE(ad.CanShowAd()) << "an interstitial shows once";
  ad.ReportClicked();
  EXPECT_TRUE(ad.Presenting()) << "a click alone does not end it";
  ad.ReportClosed();
  // The second report comes after the advert has left the screen, so it must not notify again.
  ad.ReportClosed();
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(closed, 1) << "one close per showing";
  EXPECT_FALSE(ad.Presenting());
  // Showing a used advert does nothing: it neither reappears nor becomes showable.
  ad.Show();
  EXPECT_FALSE(ad.Presenting());

  // A used advert can't be renewed, but loading the same unit again gives a fresh one.
  const std::optional<Loaded> next = LoadInterstitial(*ads_, "full");
  ASSERT_TRUE(next && next->ad);
  next->ad->Show();
  // Destroyed while on screen, to show that Destroy ends the showing itself and does not wait for
  // a close report.
  next->ad->Destroy();
  EXPECT_FALSE(next->ad->Presenting()) << "a destroyed advert leaves the screen";
  EXPECT_EQ(next->ad->Creative(), nullptr);
  EXPECT_FALSE(next->ad->CanShowAd());
}

// Replies and images that are not adverts, and HTTP errors: each load fails with an AdError
// whose text starts as given, for the banner and the interstitial alike.
TEST_F(HouseAdsTest, EveryBadReplyFailsTheLoadWithAReason) {
  // A working picture and link for the rows to share, so that a row with a bad link still has a
  // good image and its error can only be about the link.
  const std::string image = server_.Url("/img/ok.png");
  const std::string link = "https://vexelbrush.app/";
  Serve("/img/ok.png", Png(300, 50), 200, "image/png");
  Serve("/img/gif.png", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", 200, "image/gif");
  Serve("/img/empty.png", "", 200, "image/png");
  // One pixel wider than the 2048 that an interstitial may have.
  Serve("/img/wide.png", Png(2049, 10), 200, "image/png");
  // Five megabytes that are no picture at all. The expected error names the body limit, so the
  // download has to be stopped before decoding is tried.
  Serve("/img/huge.png", std::string((5u << 20), 'x'), 200, "image/png");
  Serve("/img/gone.png", "no", 410, "text/plain");
  // Brackets nested 5000 deep have to be turned away with an error; a parser that recurses without
  // a bound could run out of stack.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  // Only 20 levels, placed in a member the advert does not use: the depth rule covers the whole
  // reply, not just the two members that are read.
  std::string nestedMember = std::string(20, '[') + std::string(20, ']');
  // `error` is the start of the expected text, not all of it, so details such as the decoder's own
  // words can follow.
  struct Case {
    const char* unit;
    std::string body;  // empty: not served (404)
    int status;
    const char* error;
  };
  // The rows follow the course of a load: status, JSON, members, addresses, then the picture.
  // "broken" sends valid JSON with status 500, so the status has to be judged before the body. In
  // "latin1" a lone byte E9 is not valid UTF-8. "badport" is above 65535, the highest port. "long"
  // passes 65536 bytes through its padding alone, although its image and link are fine.
  const Case cases[] = {
      {"missing", "", 200, "HTTP 404"},
      {"broken", "{}", 500, "HTTP 500"},
      {"html", "<html><body>hello</body></html>", 200, "not an advert: the reply is not JSON"},
      {"latin1", "{\"image\": \"" + image + "\", \"link\": \"https://caf\xe9.example/\"}", 200,
       "not an advert: the reply is not JSON"},
      {"array", "[" + Unit(image, link) + "]", 200,
       "not an advert: the reply is not a JSON object"},
      {"number", nlohmann::json{{"image", 5}, {"link", link}}.dump(), 200,
       "not an advert: \"image\" is not a string"},
      {"object", nlohmann::json{{"image", image}, {"link", {{"href", link}}}}.dump(), 200,
       "not an advert: \"link\" is not a string"},
      {"nolink", nlohmann::json{{"image", image}}.dump(), 200, "not an advert: no \"link\""},
      {"javascript", Unit(image, "javascript:alert(1)"), 200,
       "not an advert: \"link\" is not an http, https or market address"},
      {"file", Unit(image, "file:///etc/passwd"), 200,
       "not an advert: \"link\" is not an http, https or market address"},
      {"space", Unit(image, "https://vexel brush.app/"), 200,
       "not an advert: \"link\" is not an http, https or market address"},
      // A link the opener would refuse when tapped: a store id that is no package id, a host
      // that a browser reads otherwise than the text.
      {"storeshell", Unit(image, "market://details?id=x;touch"), 200,
       "not an advert: \"link\" is not an http, https or market address"},
      {"backslash", Unit(image, "https://evil.test\\@example.com/"), 200,
       "not an advert: \"link\" is not an http, https or market address"},
      {"badport", Unit(image, "https://vexelbrush.app:183910/"), 200,
       "not an advert: \"link\" is not an http, https or market address"},
      {"nohostimage", Unit("http://:80/x.png", link), 200,
       "not an advert: \"image\" is not an http or https address"},
      {"fileimage", Unit("file:///etc/passwd", link), 200,
       "not an advert: \"image\" is not an http or https address"},
      {"deep", deep, 200, "not an advert: the reply is nested too deeply"},
      {"deepmember",
       "{\"image\": \"" + image + "\", \"link\": \"" + link + "\", \"x\": " + nestedMember + "}",
       200, "not an advert: the reply is nested too deeply"},
      {"long",
       nlohmann::json{{"image", image}, {"link", link}, {"pad", std::string(100000, 'a')}}.dump(),
       200, "response body larger than its limit of 65536 bytes"},
      {"imagegone", Unit(server_.Url("/img/gone.png"), link), 200, "image: HTTP 410"},
      {"imagemissing", Unit(server_.Url("/img/none.png"), link), 200, "image: HTTP 404"},
      {"gif", Unit(server_.Url("/img/gif.png"), link), 200, "bad image: PNG: "},
      {"emptyimage", Unit(server_.Url("/img/empty.png"), link), 200, "bad image: PNG: "},
      {"wide", Unit(server_.Url("/img/wide.png"), link), 200, "bad image: PNG: image too large"},
      {"hugeimage", Unit(server_.Url("/img/huge.png"), link), 200,
       "image: response body larger than its limit"},
  };
  for (const Case& c : cases) {
    // An empty body leaves the path out of the table, so the handler answers 404 and the row's
    // status is not used.
    if (!c.body.empty()) Serve(std::string("/units/") + c.unit + ".json", c.body, c.status);
    const std::optional<Loaded> got = LoadInterstitial(*ads_, c.unit);
    ASSERT_TRUE(got.has_value()) << c.unit;
    EXPECT_EQ(got->ad, nullptr) << c.unit;
    ASSERT_TRUE(got->error.has_value()) << c.unit;
    EXPECT_EQ(got->error->ToString().rfind(c.error, 0), 0u)
        << c.unit << ": " << got->error->ToString();

    // The same unit goes through the banner next, which has to give the same reason and stay
    // without a creative.
    auto banner = ads_->CreateBanner(c.unit, BannerSize::Standard, BannerPosition::Bottom);
    const std::optional<std::string> failure = LoadBanner(*banner);
    ASSERT_TRUE(failure.has_value()) << c.unit;
    EXPECT_EQ(failure->rfind(c.error, 0), 0u) << c.unit << ": " << *failure;
    EXPECT_EQ(banner->Creative(), nullptr) << c.unit;
  }
}

TEST_F(HouseAdsTest, EachKindHasItsOwnSizeCap) {
  struct Case {
    int width, height;
    bool banner, interstitial;
  };
  // Each limit is tried at its edge and one past it. A banner may be 1280 by 200, so 1281 by 50
  // and 320 by 201 each fail on one side alone. An interstitial takes 2048 by 2048 but not 2048 by
  // 2049.
  for (const Case& c :
       {Case{1280, 200, true, true}, Case{1281, 50, false, true}, Case{320, 201, false, true},
        Case{2048, 2048, false, true}, Case{2048, 2049, false, false}}) {
    const std::string unit = std::to_string(c.width) + "x" + std::to_string(c.height);
    ServeUnit(unit, Png(c.width, c.height));
    auto banner = ads_->CreateBanner(unit, BannerSize::Standard, BannerPosition::Bottom);
    // LoadBanner returns a text only on failure, hence the negation.
    EXPECT_EQ(!LoadBanner(*banner).has_value(), c.banner) << unit;
    const std::optional<Loaded> got = LoadInterstitial(*ads_, unit);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->ad != nullptr, c.interstitial) << unit;
  }
}

TEST(HouseAdsOffline, WithNoServiceEveryLoadFails) {
  std::string address;
  {
    // Started only to get a real loopback address. The server is gone at the end of the block, so
    // connecting to that address later finds nobody listening.
    LoopbackServer gone;
    ASSERT_TRUE(gone.Start());
    address = gone.Url("/");
  }
  CurlWeb web;
  HouseAds ads(web, address);
  std::optional<AdError> error;
  bool ended = false;
  ads.LoadInterstitial("unit", AdRequest{},
                       [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                         ended = true;
                         EXPECT_EQ(ad, nullptr);
                         error = std::move(e);
                       });
  auto banner = ads.CreateBanner("unit", BannerSize::Standard, BannerPosition::Bottom);
  std::optional<std::string> bannerError;
  banner->onBannerAdLoadFailed = [&](const AdError& e) { bannerError = e.ToString(); };
  banner->LoadAd(AdRequest{});
  // The two loads run side by side and may end in either order, so the loop goes on until both
  // have reported or the time is up.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while ((!ended || !bannerError) && std::chrono::steady_clock::now() < deadline) {
    web.Poll();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(error.has_value());
  // The wording depends on the network error, so only the presence of a reason is checked.
  EXPECT_FALSE(error->ToString().empty());
  ASSERT_TRUE(bannerError.has_value());
  EXPECT_FALSE(bannerError->empty());
}

// Over the scripted web client: what goes away drops its requests, and no callback comes.
TEST(HouseAdsLifetime, LoadsInFlightAreDroppedWithWhatOwnsThem) {
  FakeWeb web;
  int calls = 0;
  {
    HouseAds ads(web, "http://ads.test/");
    ads.LoadInterstitial("unit", AdRequest{}, [&](auto, auto) { ++calls; });
    auto banner = ads.CreateBanner("unit", BannerSize::Standard, BannerPosition::Bottom);
    banner->onBannerAdLoadFailed = [&](const AdError&) { ++calls; };
    banner->LoadAd(AdRequest{});
    banner->LoadAd(AdRequest{});  // the first load gives way
    // The interstitial's request and the banner's second one are pending; the banner's first was
    // cancelled when the second began.
    EXPECT_EQ(web.pendingCount(), 2u);
    EXPECT_EQ(web.cancelCount(), 1);
    // Dropping the banner cancels its request alone. The interstitial's belongs to the SDK object
    // and goes when the block ends.
    banner.reset();
    EXPECT_EQ(web.pendingCount(), 1u);
  }
  EXPECT_EQ(web.pendingCount(), 0u);
  // One for the load that gave way, one for the banner and one for the interstitial.
  EXPECT_EQ(web.cancelCount(), 3);
  // A request that was only forgotten, not cancelled, could still call back here and raise the
  // count.
  web.Poll();
  EXPECT_EQ(calls, 0);
}

TEST(HouseAdsLifetime, ACallbackMayStartTheNextLoadOrDropTheBanner) {
  FakeWeb web;
  HouseAds ads(web, "http://ads.test/");
  int failures = 0;
  // Declared before it is assigned, so that the lambda can refer to itself by name.
  std::function<void()> again;
  again = [&] {
    ads.LoadInterstitial("unit", AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, auto) {
      EXPECT_EQ(ad, nullptr);
      // The first and second failures start another load from inside the callback and the third
      // stops, so the chain ends at exactly three.
      if (++failures < 3) again();
    });
  };
  again();
  auto banner = ads.CreateBanner("unit", BannerSize::Standard, BannerPosition::Bottom);
  // Destroys the banner while its own callback is running, so whatever calls this must not touch
  // the banner afterwards.
  banner->onBannerAdLoadFailed = [&](const AdError&) { banner.reset(); };
  banner->LoadAd(AdRequest{});
  // A fixed number of Polls instead of a deadline: the scripted client involves no network, so
  // four rounds have to settle the chain of three loads and the banner's one.
  for (int k = 0; k < 4; ++k) web.Poll();
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(banner, nullptr);
  EXPECT_EQ(web.pendingCount(), 0u);
}

}  // namespace
}  // namespace platform
