#pragma once
// The outside addresses the app links to or talks to, in one place: the maker's site and
// privacy page, the store ids of the app and its three partner apps, the social page, the
// web-games portal and its five games, the promotion and advert services, and the two advert
// units. Each is a
// setting (the key beside it) with a built-in default of our own; main reads them once at start
// (Load) and lets --promo-service / --ad-service and their variables override the two services.
// The screens, banners and adverts reach them through services.addresses.
#include <array>
#include <string>
#include <string_view>

namespace platform {
class Settings;
}

namespace app {

// The skin-by-player-name service's built-in base address (SkinAddress.h builds the addresses
// on it); main may replace it (--skin-service, VEXELBRUSH_SKIN_SERVICE).
inline constexpr std::string_view kDefaultSkinService = "https://minotar.net/skin/";

struct Addresses {
  // The settings keys are given beside each field.
  std::string site = "https://vexelbrush.app/";                   // "siteUrl"
  std::string privacy = "https://vexelbrush.app/privacy_policy";  // "privacyUrl"
  std::string appId = "app.vexelbrush.skineditor";                // "appId"
  // "partnerAppId1" to "partnerAppId3".
  std::array<std::string, 3> partnerAppIds{"app.vexelbrush.quillon", "app.vexelbrush.marrowby",
                                           "app.vexelbrush.dunselk"};
  std::string social = "https://vexelbrush.app/follow";       // "socialUrl"
  std::string gamesPortal = "https://games.vexelbrush.app/";  // "gamesPortalUrl"
  // "gameUrl1" to "gameUrl5".
  std::array<std::string, 5> games{"https://games.vexelbrush.app/play/sky-hopper",
                                   "https://games.vexelbrush.app/play/block-racer",
                                   "https://games.vexelbrush.app/play/pixel-pond",
                                   "https://games.vexelbrush.app/play/cube-quest",
                                   "https://games.vexelbrush.app/play/lava-leap"};
  // The promotion feed's host; the feed is its path "/api/v2/ads".
  std::string promoService = "https://promo.vexelbrush.app";  // "promoService"
  std::string adService = "https://ads.vexelbrush.app/";      // "adService"
  // The advert units, in the advertising SDK's unit form ("ca-app-pub-", a 16-digit publisher
  // number, a slash, a 10-digit unit number); the publisher number is a placeholder until the
  // app has an account of its own.
  std::string bannerUnit = "ca-app-pub-0000000000000000/0000000001";        // "bannerUnit"
  std::string interstitialUnit = "ca-app-pub-0000000000000000/0000000002";  // "interstitialUnit"

  // The defaults, each replaced by its setting when that is a string of the right form (an
  // http or https address with a host; a package id of letters, digits, dots and
  // underscores; an advert unit of the form above). A setting of another form is logged and its
  // default kept. No settings: the defaults.
  static Addresses Load(const platform::Settings* settings);

  // "market://details?id=" followed by `packageId`: the store page of an app.
  static std::string StoreLink(const std::string& packageId);
  static bool IsWebAddress(const std::string& url);
  static bool IsPackageId(const std::string& id);
  static bool IsAdUnit(const std::string& unit);
};

}  // namespace app
