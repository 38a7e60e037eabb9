#pragma once
// The web service as main hands it to the scene: it counts the requests whose callbacks have
// not come yet, so that the frame loop keeps polling at its pace while any is in flight (a
// transfer moves on only inside Poll) and sleeps when none is. Everything else is the wrapped
// service's.
#include <cstddef>
#include <string>
#include <utility>

#include "platform/Web.h"

class InFlightWeb final : public platform::Web {
 public:
  explicit InFlightWeb(platform::Web& inner) : inner_(inner) {}

  platform::RequestId Get(const std::string& url, const platform::WebRequest& request,
                          platform::WebCallback done) override {
    ++inFlight_;
    // The service calls this exactly once, or drops it on Cancel (counted there).
    return inner_.Get(url, request, [this, done = std::move(done)](platform::WebResponse r) {
      --inFlight_;
      if (done) done(std::move(r));
    });
  }
  bool Cancel(platform::RequestId id) override {
    const bool dropped = inner_.Cancel(id);
    if (dropped) --inFlight_;
    return dropped;
  }
  void Poll() override { inner_.Poll(); }

  std::size_t inFlight() const { return inFlight_; }

 private:
  platform::Web& inner_;
  std::size_t inFlight_ = 0;
};
