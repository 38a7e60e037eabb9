#pragma once
// One skin image on its way from the skin service, for the tasks that await it frame by frame
// (Character::Load and the catalogue's slots):
//   auto d = SkinDownload::Start(web, url);
//   while (!d->finished()) co_await tasks.NextFrame();
// The web service's callback only fills this shared record, never the component that waits,
// so an answer that comes after its waiter is gone touches nothing else. Stop() cancels the
// request and lets the waiting task see the end at its next resume (a cancelled request gets
// no answer of its own to wake it).
#include <memory>
#include <optional>
#include <string>

#include "platform/Web.h"

namespace app {

class SkinDownload {
 public:
  // Starts a GET of `url` with a skin's body cap. Without a web service the download has
  // failed already (a network failure), so the caller's failure path runs as for any other.
  static std::shared_ptr<SkinDownload> Start(platform::Web* web, const std::string& url);

  bool finished() const { return response_.has_value() || stopped_; }
  bool stopped() const { return stopped_; }
  // The answer, once finished without being stopped.
  const std::optional<platform::WebResponse>& response() const { return response_; }
  const std::string& url() const { return url_; }

  // Cancels the request if it is still pending; the answer, if any came, is kept.
  void Stop();

 private:
  platform::Web* web_ = nullptr;
  platform::RequestId id_ = 0;
  std::string url_;
  std::optional<platform::WebResponse> response_;
  bool stopped_ = false;
};

}  // namespace app
