#pragma once
// Web requests on the desktop over libcurl's multi interface. main creates one and the frame
// loop polls it; each Poll runs curl_multi_perform, which only does what the sockets allow
// right now (names are looked up on curl's resolver thread), so a frame never waits on the
// network. What it does for every request:
//  - GET only; TLS peer and host verified with the system's certificates;
//  - http and https only, for the first address and for every redirect, at most 5 redirects;
//  - the request's body cap: a larger Content-Length is refused at once, a body that grows
//    past it (chunked, or a lying length) is stopped in the write callback;
//  - a connect timeout and a total timeout, both reported as network failures;
//  - the user agent "Vexelbrush/<version>".
// Only this file and its .cpp know curl.
#include <chrono>
#include <memory>
#include <string>

#include "platform/Web.h"

namespace platform {

struct CurlWebOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  // From the start of the request to the last byte, redirects included.
  std::chrono::milliseconds totalTimeout{60'000};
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

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
