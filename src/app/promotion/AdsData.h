#pragma once
// One entry of the cross-promotion feed: a promoted app as the promotion service describes it.
// The feed load (CrossPromotionFeed.cpp) reads an array of these with JsonHelper::FromJson and
// hands one to CrossedPromotionBanner::ShowAds. Every field is the text of the feed member of
// the same name; a member that is absent, or not a string, leaves its field empty.
#include <array>
#include <string>
#include <utility>

namespace app {

struct AdsData {
  std::string name;                      // the banner's title
  std::string description;               // the banner's second line
  std::string banner_artwork_url;        // downloaded into the banner's logo
  std::string banner_name_color;         // not applied
  std::string banner_description_color;  // not applied
  std::string banner_bg_color;           // not applied
  std::string playstore_url;             // opened by a tap on the banner
  std::string appstore_url;              // not used

  // The members JsonHelper fills, by their feed names.
  static constexpr std::array<std::pair<const char*, std::string AdsData::*>, 8> kFields{{
      {"name", &AdsData::name},
      {"description", &AdsData::description},
      {"banner_artwork_url", &AdsData::banner_artwork_url},
      {"banner_name_color", &AdsData::banner_name_color},
      {"banner_description_color", &AdsData::banner_description_color},
      {"banner_bg_color", &AdsData::banner_bg_color},
      {"playstore_url", &AdsData::playstore_url},
      {"appstore_url", &AdsData::appstore_url},
  }};

  friend bool operator==(const AdsData&, const AdsData&) = default;
};

}  // namespace app
