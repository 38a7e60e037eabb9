#pragma once
// Web requests on the desktop over libcurl's multi interface. main creates one and the frame
// loop polls it. The transfers run on a thread of this class's own, the only one that touches
// the multi handle (curl's rule): it sleeps in curl_multi_poll until a socket of a transfer is
// ready or curl's next timeout is due, and the main thread's Get and Cancel wake it with
// curl_multi_wakeup. A finished request waits, with its answer, for the next Poll, which calls
// its callback on the main thread; the callbacks never leave the main thread. So a frame never
// waits on the network, and the frame loop need not run while requests are in flight: SetWake
// tells it when an answer is waiting (main posts an event that ends the window system's
// wait). That costs a wake-up per answer rather than a frame per display refresh for as long
// as any request hangs. What it does for every request:
//  - GET only; TLS peer and host verified with the system's certificates;
//  - http and https only, for the first address and for every redirect, at most 5 redirects;
//  - the request's body cap: a larger Content-Length is refused at once, a body that grows
//    past it (chunked, or a lying length) is stopped in the write callback;
//  - a connect timeout, a stall limit (under stallBytesPerSecond for stallTime: a server that
//    accepts and never answers, stops after the headers or trickles) and a total timeout, all
//    reported as network failures;
//  - the user agent "Vexelbrush/<version>".
// Only this file and its .cpp know curl.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/Web.h"

namespace platform {

struct CurlWebOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  // From the start of the request to the last byte, redirects included.
  std::chrono::milliseconds totalTimeout{60'000};
  // A transfer that receives fewer bytes than this a second, for this long, fails; 0 for either
  // turns the limit off. Whole seconds (curl's unit).
  long stallBytesPerSecond = 64;
  std::chrono::seconds stallTime{10};
  int maxRedirects = 5;
  std::string userAgent = DefaultUserAgent();

  static std::string DefaultUserAgent();
};

class CurlWeb final : public Web {
 public:
  explicit CurlWeb(CurlWebOptions options = {});
  ~CurlWeb() override;
  CurlWeb(const CurlWeb&) = delete;
  CurlWeb& operator=(const CurlWeb&) = delete;

  RequestId Get(const std::string& url, const WebRequest& request, WebCallback done) override;
  bool Cancel(RequestId id) override;
  void Poll() override;

  // Called from the web thread, at most once between two Polls, when an answer is waiting for
  // Poll; it must be safe from any thread and must not call into this object. Set it before
  // the first frame (answers that came before it are told at once).
  void SetWake(std::function<void()> wake);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
