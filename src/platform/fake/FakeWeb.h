#pragma once
// Web requests for tests: answers come from a script per address instead of the network, and
// every request and cancel is recorded, so tests can check what the app asked for and drive
// what comes back. It keeps the contract of platform/Web.h (delivery on Poll only, cancelled
// callbacks never called, callbacks free to start and cancel requests) and fails a body over
// the request's cap as the real service does.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/Web.h"

namespace platform {

class FakeWeb : public Web {
 public:
  struct Answer {
    int httpStatus = 200;
    std::string body;
    // Not ok: the request fails this way (a network failure) with no answer and no body.
    engine::Status error = engine::Status::Ok();
    // How many Polls pass before the one that delivers it: 0 delivers on the next Poll.
    int heldPolls = 0;
  };

  struct Record {
    RequestId id = 0;
    std::string url;
    WebRequest request;
  };

  // Scripts the answer to every later GET of `url`. An address without one answers
  // "HTTP 404 Not Found", as a server that does not know it would.
  void SetAnswer(const std::string& url, Answer answer);
  void SetBody(const std::string& url, std::string body, int httpStatus = 200);
  void SetFailure(const std::string& url, engine::Status error);

  RequestId Get(const std::string& url, const WebRequest& request, WebCallback done) override;
  bool Cancel(RequestId id) override;
  void Poll() override;

  // Every Get, in order.
  const std::vector<Record>& requests() const { return requests_; }
  int RequestCount(const std::string& url) const;
  // Cancels that dropped a pending request.
  int cancelCount() const { return cancels_; }
  // Requests neither delivered nor cancelled.
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    RequestId id = 0;
    WebCallback done;
    WebResponse response;
    int pollsLeft = 0;
  };

  static WebResponse Respond(const Answer& answer, const WebRequest& request);

  std::map<std::string, Answer> answers_;
  std::vector<Record> requests_;
  std::deque<Pending> pending_;
  RequestId nextId_ = 1;
  int cancels_ = 0;
  bool inPoll_ = false;
};

}  // namespace platform
