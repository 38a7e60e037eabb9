#pragma once
// One GET of the cross promotion on its way (the feed, an artwork), for the task that awaits
// it frame by frame:
//   auto fetch = PromotionFetch::Start(web, url, request);
//   while (!fetch->finished()) co_await tasks.NextFrame();
// The web service's callback fills only this shared record, never a component, so an answer
// that comes after the scene is gone touches nothing else.
#include <memory>
#include <optional>
#include <string>

#include "platform/Web.h"

namespace app {

struct PromotionFetch {
  // Without a web service the fetch has failed already (a network failure), so the caller's
  // failure path runs as for any other.
  static std::shared_ptr<PromotionFetch> Start(platform::Web* web, const std::string& url,
                                               const platform::WebRequest& request);

  bool finished() const { return response.has_value(); }

  std::optional<platform::WebResponse> response;
};

}  // namespace app
