// The outside addresses: our own built-in defaults, each replaced by its setting, and a setting
// of the wrong form (an address that is not http or https, a package id with other
// characters, an advert unit of another form, a number) logged and left at its default.
#include <gtest/gtest.h>

#include <string>

#include "app/core/Addresses.h"
#include "engine/Log.h"
#include "platform/MemorySettings.h"

namespace app {
namespace {

TEST(AddressesTest, DefaultsAreOurOwnAndWellFormed) {
  // A null settings pointer is allowed and gives the built-in defaults.
  const Addresses a = Addresses::Load(nullptr);
  // Pointers to the fields let one loop check them all, and the trace names the address when
  // either check fails.
  for (const std::string* url :
       {&a.site, &a.privacy, &a.social, &a.gamesPortal, &a.promoService, &a.adService, &a.games[0],
        &a.games[1], &a.games[2], &a.games[3], &a.games[4]}) {
    SCOPED_TRACE(*url);
    EXPECT_TRUE(Addresses::IsWebAddress(*url));
    EXPECT_NE(url->find("vexelbrush.app"), std::string::npos);
  }
  // The path is appended directly, so the site address has to end in a slash.
  EXPECT_EQ(a.privacy, a.site + "privacy_policy");
  for (const std::string* id :
       {&a.appId, &a.partnerAppIds[0], &a.partnerAppIds[1], &a.partnerAppIds[2]})
    EXPECT_TRUE(Addresses::IsPackageId(*id)) << *id;
  EXPECT_EQ(Addresses::StoreLink(a.appId), "market://details?id=app.vexelbrush.skineditor");
  // The advert units: the SDK's unit form with the placeholder publisher number.
  EXPECT_EQ(a.bannerUnit, "ca-app-pub-0000000000000000/0000000001");
  EXPECT_EQ(a.interstitialUnit, "ca-app-pub-0000000000000000/0000000002");
  EXPECT_TRUE(Addresses::IsAdUnit(a.bannerUnit) && Addresses::IsAdUnit(a.interstitialUnit));
  platform::MemorySettings empty;
  // A store with nothing in it has to give the same result as no store at all.
  const Addresses fromEmpty = Addresses::Load(&empty);
  EXPECT_EQ(fromEmpty.site, a.site);
  EXPECT_EQ(fromEmpty.games, a.games);
  EXPECT_EQ(fromEmpty.partnerAppIds, a.partnerAppIds);
}

TEST(AddressesTest, SettingsReplaceTheDefaultsWhenWellFormed) {
  platform::MemorySettings s;
  s.SetString("siteUrl", "https://example.org/");
  s.SetString("privacyUrl", "http://example.org/p");
  s.SetString("appId", "org.example.app");
  // Setting names count from 1 and the arrays from 0: partnerAppId2 fills partnerAppIds[1], and
  // gameUrl5 below fills games[4].
  s.SetString("partnerAppId2", "org.example.two");
  s.SetString("socialUrl", "https://social.example.org/@me");
  s.SetString("gamesPortalUrl", "https://play.example.org/");
  s.SetString("gameUrl5", "https://play.example.org/5");
  // A numeric host with a port is accepted, and the text is kept as given, with no slash added at
  // the end.
  s.SetString("promoService", "http://127.0.0.1:8081");
  s.SetString("adService", "http://127.0.0.1:8082/ads/");
  // The accepted form is the prefix, sixteen digits, a slash and ten digits. The second group may
  // start with a zero, which has to survive.
  s.SetString("bannerUnit", "ca-app-pub-1234567890123456/0123456789");
  s.SetString("interstitialUnit", "ca-app-pub-6543210987654321/9876543210");
  const Addresses a = Addresses::Load(&s);
  // A default-constructed Addresses holds the defaults. It serves here to show that setting one
  // entry of an array leaves its neighbours alone.
  const Addresses d;
  EXPECT_EQ(a.site, "https://example.org/");
  EXPECT_EQ(a.privacy, "http://example.org/p");
  EXPECT_EQ(a.appId, "org.example.app");
  EXPECT_EQ(a.partnerAppIds[0], d.partnerAppIds[0]);
  EXPECT_EQ(a.partnerAppIds[1], "org.example.two");
  EXPECT_EQ(a.social, "https://social.example.org/@me");
  EXPECT_EQ(a.gamesPortal, "https://play.example.org/");
  EXPECT_EQ(a.games[0], d.games[0]);
  EXPECT_EQ(a.games[4], "https://play.example.org/5");
  EXPECT_EQ(a.promoService, "http://127.0.0.1:8081");
  EXPECT_EQ(a.adService, "http://127.0.0.1:8082/ads/");
  EXPECT_EQ(a.bannerUnit, "ca-app-pub-1234567890123456/0123456789");
  EXPECT_EQ(a.interstitialUnit, "ca-app-pub-6543210987654321/9876543210");
}

TEST(AddressesTest, ASettingOfTheWrongFormIsLoggedAndTheDefaultKept) {
  platform::MemorySettings s;
  s.SetString("siteUrl", "javascript:alert(1)");
  s.SetString("socialUrl", "file:///etc/passwd");
  s.SetString("promoService", "");
  // Wrong twice over: a space in the host and a control character at the end. The second also
  // tests the escaping in the log.
  s.SetString("adService", "https://ads example/\x1b");
  // There is a port but no host before it.
  s.SetString("privacyUrl", "http://:80/");
  // The port is past 65535, the highest there is.
  s.SetString("gamesPortalUrl", "https://play.example.org:183910/");
  s.SetString("appId", "a;b");
  s.SetString("partnerAppId1", "");
  s.SetInt("gameUrl1", 7);  // not a string: no setting of this kind
  // Capturing has to start before Load, whose messages are checked below. The IsAdUnit calls in
  // between are captured too, so the final count also shows that they log nothing.
  engine::log::Capture log;
  // Advert units off by one digit, with another prefix, another separator, or padded.
  for (const char* unit :
       {"ca-app-pub-000000000000000/0000000001", "ca-app-pub-0000000000000000/00000000011",
        "ca-app-pub-0000000000000000/000000000x", "pub-0000000000000000/0000000001",
        "ca-app-pub-0000000000000000~0000000001", " ca-app-pub-0000000000000000/0000000001"}) {
    SCOPED_TRACE(unit);
    EXPECT_FALSE(Addresses::IsAdUnit(unit));
  }
  s.SetString("bannerUnit", "ca-app-pub-0000000000000000/1");
  s.SetString("interstitialUnit", "../../etc/passwd");
  const Addresses a = Addresses::Load(&s);
  const Addresses d;
  EXPECT_EQ(a.site, d.site);
  EXPECT_EQ(a.social, d.social);
  EXPECT_EQ(a.privacy, d.privacy);
  EXPECT_EQ(a.gamesPortal, d.gamesPortal);
  EXPECT_EQ(a.promoService, d.promoService);
  EXPECT_EQ(a.adService, d.adService);
  EXPECT_EQ(a.appId, d.appId);
  EXPECT_EQ(a.partnerAppIds[0], d.partnerAppIds[0]);
  EXPECT_EQ(a.games[0], d.games[0]);
  EXPECT_EQ(a.bannerUnit, d.bannerUnit);
  EXPECT_EQ(a.interstitialUnit, d.interstitialUnit);
  EXPECT_TRUE(log.Contains("Setting siteUrl: 'javascript:alert(1)' is not usable here"));
  // The doubled backslash makes this look for the four characters \x1b, so the raw control byte
  // must not reach the log.
  EXPECT_TRUE(log.Contains("'https://ads example/\\x1b'")) << "escaped";
  EXPECT_TRUE(log.Contains("Setting interstitialUnit: '../../etc/passwd' is not usable here"));
  // Eleven settings are wrong, but the number in gameUrl1 reads as no setting and is passed over
  // in silence, which leaves one line for each of the other ten.
  EXPECT_EQ(log.lines().size(), 10u);
}

}  // namespace
}  // namespace app
