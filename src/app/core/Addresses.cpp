/*
 * Builds the set of outside addresses from the struct's built-in defaults, then offers each field
 * its stored setting through Take. The checks are static functions of one string, so Take receives
 * the fitting one as a plain function pointer. Each field is decided on its own: a rejected
 * setting leaves its own default standing and does not stop the later ones from loading.
 */
#include "app/core/Addresses.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/Log.h"
#include "platform/Settings.h"
#include "platform/UrlText.h"

namespace app {
namespace {

// On entry `value` holds the default. It is written only after the stored text passes `valid`, so
// an absent or rejected setting leaves it untouched.
void Take(const platform::Settings& settings, const std::string& key, std::string& value,
          bool (*valid)(const std::string&)) {
  const std::optional<std::string> stored = settings.GetString(key);
  if (!stored) return;
  if (!valid(*stored)) {
    engine::log::Error("Setting {}: '{}' is not usable here, keeping {}", engine::log::Escaped(key),
                       engine::log::Escaped(*stored), value);
    return;
  }
  value = *stored;
}

}  // namespace

bool Addresses::IsWebAddress(const std::string& url) { return platform::IsWebAddress(url); }

bool Addresses::IsPackageId(const std::string& id) {
  // all_of is true for an empty range, so the empty id has to be refused separately.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_';
  });
}

bool Addresses::IsAdUnit(const std::string& unit) {
  constexpr std::string_view kPrefix = "ca-app-pub-";
  constexpr std::size_t kPublisherDigits = 16, kUnitDigits = 10;
  const auto digits = [&unit](std::size_t from, std::size_t count) {
    return std::all_of(unit.begin() + static_cast<std::ptrdiff_t>(from),
                       unit.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
  };
  // The slash sits at index 11 + 16 = 27, which makes a whole unit 27 + 1 + 10 = 38 characters.
  const std::size_t slash = kPrefix.size() + kPublisherDigits;
  // The length test must stay first: `digits` and unit[slash] read at fixed positions and would
  // run past the end of a shorter string.
  return unit.size() == slash + 1 + kUnitDigits && unit.starts_with(kPrefix) &&
         digits(kPrefix.size(), kPublisherDigits) && unit[slash] == '/' &&
         digits(slash + 1, kUnitDigits);
}

std::string Addresses::StoreLink(const std::string& packageId) {
  return "market://details?id=" + packageId;
}

Addresses Addresses::Load(const platform::Settings* settings) {
  Addresses a;
  if (!settings) return a;
  const platform::Settings& s = *settings;
  Take(s, "siteUrl", a.site, IsWebAddress);
  Take(s, "privacyUrl", a.privacy, IsWebAddress);
  Take(s, "appId", a.appId, IsPackageId);
  // Keys count from 1 and the array from 0, so "partnerAppId1" fills partnerAppIds[0].
  for (std::size_t k = 0; k < a.partnerAppIds.size(); ++k)
    Take(s, "partnerAppId" + std::to_string(k + 1), a.partnerAppIds[k], IsPackageId);
  Take(s, "socialUrl", a.social, IsWebAddress);
  Take(s, "gamesPortalUrl", a.gamesPortal, IsWebAddress);
  for (std::size_t k = 0; k < a.games.size(); ++k)
    Take(s, "gameUrl" + std::to_string(k + 1), a.games[k], IsWebAddress);
  Take(s, "promoService", a.promoService, IsWebAddress);
  Take(s, "adService", a.adService, IsWebAddress);
  Take(s, "bannerUnit", a.bannerUnit, IsAdUnit);
  Take(s, "interstitialUnit", a.interstitialUnit, IsAdUnit);
  return a;
}

}  // namespace app
