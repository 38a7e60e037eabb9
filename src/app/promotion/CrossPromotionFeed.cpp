// The advert controller's cross-promotion load, which its banner-failure handler starts from
// the tenth failure on:
//   1. GET the feed, "/api/v2/ads" below services.addresses.promoService, with a body cap;
//   2. a failed request: one error line with its reason; stop;
//   3. read the body with JsonHelper::FromJson<AdsData>; a body that is no array of objects:
//      one error line with the reason; stop;
//   4. an empty array: stop, the banner stays as it was;
//   5. show one entry, drawn uniformly at random, in `crossedPromotionBanner`.
// It runs as an engine task across frames; each load may show another entry.
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/core/Scene.h"
#include "app/promotion/AdsData.h"
#include "app/promotion/CrossedPromotionBanner.h"
#include "app/promotion/JsonHelper.h"
#include "app/promotion/PromotionFetch.h"
#include "app/services/AdController.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/World.h"

namespace app {

namespace {

constexpr const char* kFeedPath = "/api/v2/ads";

// The feed below the service's address, which may or may not end in '/'.
std::string FeedAddress(std::string service) {
  while (!service.empty() && service.back() == '/') service.pop_back();
  return service + kFeedPath;
}

std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

engine::Task FeedLoad(AdController& ad, std::shared_ptr<PromotionFetch> fetch) {
  engine::TaskScheduler& tasks = ad.world().tasks();
  while (!fetch->finished()) co_await tasks.NextFrame();
  const platform::WebResponse& answer = *fetch->response;
  if (!answer.status) {
    engine::log::Error("Cross promotion: no feed: {}",
                       engine::log::Escaped(answer.status.message()));
    co_return;
  }
  std::vector<AdsData> ads;
  if (engine::Status read = JsonHelper::FromJson(answer.text(), ads); !read) {
    engine::log::Error("Cross promotion: the feed is unusable: {}",
                       engine::log::Escaped(read.message()));
    co_return;
  }
  if (ads.empty()) co_return;
  std::uniform_int_distribution<std::size_t> pick(0, ads.size() - 1);
  const std::size_t i = pick(Random());
  if (ad.crossedPromotionBanner) ad.crossedPromotionBanner->ShowAds(ads[i]);
}

}  // namespace

void AdController::LoadCrossedPromotionBannerAd() {
  const AppServices& services = scene().services();
  platform::WebRequest request = platform::WebRequest::Text();
  request.maxBodyBytes = JsonHelper::kMaxTextBytes;
  auto fetch =
      PromotionFetch::Start(services.web, FeedAddress(services.addresses.promoService), request);
  world().tasks().Start(FeedLoad(*this, std::move(fetch)));
}

}  // namespace app
