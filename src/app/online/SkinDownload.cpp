#include "app/online/SkinDownload.h"

#include <utility>

namespace app {

std::shared_ptr<SkinDownload> SkinDownload::Start(platform::Web* web, const std::string& url) {
  auto d = std::make_shared<SkinDownload>();
  d->web_ = web;
  d->url_ = url;
  if (!web) {
    platform::WebResponse none;
    none.status = engine::Status::Network("no web service");
    d->response_ = std::move(none);
    return d;
  }
  // The callback holds the record weakly: once its waiter has let go, nothing is kept alive
  // for an answer nobody reads.
  std::weak_ptr<SkinDownload> weak = d;
  d->id_ = web->Get(url, platform::WebRequest::Skin(), [weak](platform::WebResponse r) {
    if (auto self = weak.lock()) self->response_ = std::move(r);
  });
  return d;
}

void SkinDownload::Stop() {
  if (finished()) return;
  stopped_ = true;
  if (web_ && id_ != 0) web_->Cancel(id_);
}

}  // namespace app
