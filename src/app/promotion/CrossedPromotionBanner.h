#pragma once
// The cross-promotion banner: one of our own promoted apps in the advert banner's place at the
// bottom centre, with its title, description and artwork; a tap opens its store page. The
// advert controller's feed load (AdController::LoadCrossedPromotionBannerAd) shows an entry of
// the feed here with ShowAds once the advert banner has failed ten times; BuildPromotion makes
// the banner (hidden at start) and binds its button to Clicked.
//
// Everything shown comes from the promotion service, so it is outside input: the artwork is
// fetched with a body cap and decoded with size caps, the texts are cut to what the banner can
// show, and the link is opened only through services.links, which refuses every scheme but
// http, https and the store's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/promotion/AdsData.h"
#include "engine/Component.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace app {

struct AppServices;

class CrossedPromotionBanner : public engine::Component {
 public:
  // Caps on what is taken from the feed: the artwork's download and decoded size, and the
  // code points of each text (longer ones end in "…").
  static constexpr std::size_t kMaxArtworkBytes = std::size_t{1} << 20;
  static constexpr int kMaxArtworkSide = 1024;
  static constexpr std::size_t kMaxTitleChars = 64;
  static constexpr std::size_t kMaxDescriptionChars = 160;

  engine::ui::Image* logo = nullptr;  // shows the downloaded artwork
  engine::ui::Text* textTitle = nullptr;
  engine::ui::Text* textDescription = nullptr;
  // The link a tap opens; empty until an entry is shown.
  std::string destination;
  // The app's services (web requests, links); set in the scene.
  const AppServices* services = nullptr;

  // Shows the banner with the entry: its title, description and link at once, its artwork when
  // the download finishes. Only the artwork of the entry shown last is ever set: one that
  // arrives after another entry has replaced its own is dropped, so the picture never belongs
  // to another app than the title. An artwork that fails leaves the picture as it was. The
  // colour members and the iOS link are not applied.
  void ShowAds(const AdsData& ads);
  // The banner's button: opens `destination` when there is one.
  void Clicked();

  // Downloads started and not yet finished.
  int downloading() const { return downloading_; }
  // How many times ShowAds has run.
  std::uint64_t entriesShown() const { return entriesShown_; }

 private:
  void DownloadImage(const std::string& url);
  int downloading_ = 0;
  std::uint64_t entriesShown_ = 0;
};

}  // namespace app
