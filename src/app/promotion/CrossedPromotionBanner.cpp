#include "app/promotion/CrossedPromotionBanner.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "app/core/AppServices.h"
#include "app/promotion/PromotionFetch.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Links.h"

namespace app {

namespace {

constexpr std::size_t kMaxLoggedChars = 200;  // of a link from the feed in a log line

// `text` cut to at most `maxChars` code points, the cut marked with an ellipsis. The feed's
// texts are valid UTF-8 (the JSON reader refuses anything else), so counting lead bytes counts
// code points.
std::string Shortened(const std::string& text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == maxChars) return text.substr(0, i) + "\u2026";
    ++chars;
  }
  return text;
}

// Waits for the artwork and sets it as the logo; every failure is one info line and leaves
// the logo's picture as it was.
engine::Task ArtworkDownload(CrossedPromotionBanner& banner, std::shared_ptr<PromotionFetch> fetch,
                             int& downloading, std::uint64_t entry) {
  engine::TaskScheduler& tasks = banner.world().tasks();
  while (!fetch->finished()) co_await tasks.NextFrame();
  --downloading;
  // Another entry has been shown since: its own artwork decides the picture.
  if (entry != banner.entriesShown()) co_return;
  const platform::WebResponse& answer = *fetch->response;
  if (!answer.status) {
    engine::log::Info("Cross promotion: no artwork: {}",
                      engine::log::Escaped(answer.status.message()));
    co_return;
  }
  engine::PngLimits limits;
  limits.maxWidth = CrossedPromotionBanner::kMaxArtworkSide;
  limits.maxHeight = CrossedPromotionBanner::kMaxArtworkSide;
  auto artwork = std::make_shared<engine::Image>();
  if (engine::Status decoded = engine::DecodePng(answer.body, *artwork, limits); !decoded) {
    engine::log::Info("Cross promotion: no artwork: {}", engine::log::Escaped(decoded.message()));
    co_return;
  }
  // The whole picture, centred in the logo's place at its own aspect ratio.
  if (banner.logo) banner.logo->sprite = std::move(artwork);
}

}  // namespace

void CrossedPromotionBanner::ShowAds(const AdsData& ads) {
  ++entriesShown_;
  gameObject().SetActive(true);
  DownloadImage(ads.banner_artwork_url);
  if (textTitle) textTitle->text = Shortened(ads.name, kMaxTitleChars);
  if (textDescription) textDescription->text = Shortened(ads.description, kMaxDescriptionChars);
  destination = ads.playstore_url;
}

void CrossedPromotionBanner::DownloadImage(const std::string& url) {
  platform::WebRequest request = platform::WebRequest::Image();
  request.maxBodyBytes = kMaxArtworkBytes;
  auto fetch = PromotionFetch::Start(services ? services->web : nullptr, url, request);
  ++downloading_;
  world().tasks().Start(ArtworkDownload(*this, std::move(fetch), downloading_, entriesShown_));
}

void CrossedPromotionBanner::Clicked() {
  if (destination.empty()) return;
  platform::Links* links = services ? services->links : nullptr;
  if (!links) {
    engine::log::Info("Cross promotion: no way to open {}",
                      engine::log::Escaped(Shortened(destination, kMaxLoggedChars)));
    return;
  }
  if (engine::Status s = links->OpenUrl(destination); !s)
    engine::log::Error("Cross promotion: {} not opened: {}",
                       engine::log::Escaped(Shortened(destination, kMaxLoggedChars)),
                       engine::log::Escaped(s.message()));
}

}  // namespace app
