/*
 * Sends a GET whose callback moves the reply into a shared record that the caller polls.
 */
#include "app/promotion/PromotionFetch.h"

#include <utility>

namespace app {

std::shared_ptr<PromotionFetch> PromotionFetch::Start(platform::Web* web, const std::string& url,
                                                      const platform::WebRequest& request) {
  auto fetch = std::make_shared<PromotionFetch>();
  if (!web) {
    platform::WebResponse none;
    none.status = engine::Status::Network("no web service");
    fetch->response = std::move(none);
    return fetch;
  }
  // The callback keeps its own reference, so the record outlives a caller that drops it.
  web->Get(url, request, [fetch](platform::WebResponse r) { fetch->response = std::move(r); });
  return fetch;
}

}  // namespace app
