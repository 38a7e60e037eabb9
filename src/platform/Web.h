#pragma once
// Web requests (HTTP GET) for the online skins, the skin catalogue, the cross-promotion feed
// and advert creatives. Requests run side by side and never block the frame: the frame loop
// calls Poll() once a frame, and Poll hands every finished request to its callback on the
// calling (main) thread. main picks platform/desktop/CurlWeb; tests use platform/fake/FakeWeb.
//
// The contract, which every implementation keeps:
//  1. Get() starts a request and returns its id at once. It never calls the callback itself,
//     not even for a request it cannot start (an unusable address): that failure, too, comes
//     from a later Poll().
//  2. Poll() never waits (the transfers may move on inside it or on a thread of their own) and
//     calls the callback of each request that has finished, exactly once, in the order they
//     finished, on the calling thread. A request started from inside a callback is delivered
//     by a later Poll, never by the one that is running. Poll called from inside a callback
//     does nothing.
//  3. Cancel(id) drops a request that has not been delivered yet: its callback is never called,
//     and it is destroyed, with whatever it captured, before Cancel returns. That holds also
//     for a request that has already finished and waits its turn in the running Poll, so a
//     callback may cancel the others safely. Cancel of an id that was delivered, cancelled or
//     never given returns false and does nothing. Whoever cancels a request that a task awaits
//     ends that task too: no Cancelled answer will come to wake it.
//  4. Destroying the service drops the requests in flight the same way, without callbacks.
//     Destroying it from inside one of its callbacks is not allowed.
//
// What counts as a failure (ErrorKind::Network, the reason in the message): no connection, a
// timeout, a refused address or scheme (only http and https are fetched, also on redirects),
// too many redirects, a body cut short, a body over the request's cap, and an answer with an
// HTTP status of 400 or more ("HTTP 404 Not Found").
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Status.h"

namespace platform {

// 0 is never given out, so it can stand for "no request".
using RequestId = std::uint64_t;

// What the caller means to do with the body. The body always comes as the raw bytes: decoding
// an image (engine::DecodePng) is the caller's job, and so is parsing a text.
enum class WebContent { Text, Image };

// Body caps of the callers: a skin is a 64x64 PNG, far under its cap; the others bound what a
// misbehaving server can make the app hold.
inline constexpr std::size_t kMaxSkinBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxImageBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

struct WebRequest {
  WebContent content = WebContent::Text;
  // A body larger than this fails the request; no more than this is ever held.
  std::size_t maxBodyBytes = kMaxTextBytes;

  static WebRequest Text() { return {WebContent::Text, kMaxTextBytes}; }
  static WebRequest Skin() { return {WebContent::Image, kMaxSkinBytes}; }
  static WebRequest Image() { return {WebContent::Image, kMaxImageBytes}; }
};

struct WebResponse {
  engine::Status status = engine::Status::Ok();
  // The status code of the final answer after redirects; 0 when no answer came.
  int httpStatus = 0;
  // The answer's body on success and on an HTTP error status (the server's error page); empty
  // on every other failure, so half a file is never mistaken for a whole one.
  std::vector<std::uint8_t> body;

  std::string_view text() const {
    return {reinterpret_cast<const char*>(body.data()), body.size()};
  }
};

using WebCallback = std::function<void(WebResponse response)>;

class Web {
 public:
  virtual ~Web() = default;

  virtual RequestId Get(const std::string& url, const WebRequest& request, WebCallback done) = 0;
  // True when the request was still pending and is now dropped.
  virtual bool Cancel(RequestId id) = 0;
  // Called by the frame loop once a frame, on the main thread.
  virtual void Poll() = 0;
};

// The failure texts both implementations use, so tests of the app can match them.
inline engine::Status HttpStatusError(int httpStatus, std::string_view reason) {
  std::string text = "HTTP " + std::to_string(httpStatus);
  if (!reason.empty()) text.append(" ").append(reason);
  return engine::Status::Network(std::move(text));
}

inline engine::Status BodyOverCapError(std::size_t maxBodyBytes) {
  return engine::Status::Network("response body larger than its limit of " +
                                 std::to_string(maxBodyBytes) + " bytes");
}

}  // namespace platform
