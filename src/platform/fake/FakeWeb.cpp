/*
 * Plays back scripted web answers from memory. Get records the request, builds its whole response
 * at once and queues it; Poll later hands it to the callback, unless Cancel has taken it out of
 * the queue first. The request id ties these steps together, and the request record outlives both
 * delivery and cancel.
 */
#include "platform/fake/FakeWeb.h"

#include <algorithm>
#include <utility>

namespace platform {

void FakeWeb::SetAnswer(const std::string& url, Answer answer) {
  // Replaces the whole earlier script of this url, its heldPolls included.
  answers_[url] = std::move(answer);
}

void FakeWeb::SetBody(const std::string& url, std::string body, int httpStatus) {
  Answer answer;
  answer.httpStatus = httpStatus;
  answer.body = std::move(body);
  SetAnswer(url, std::move(answer));
}

void FakeWeb::SetFailure(const std::string& url, engine::Status error) {
  Answer answer;
  // Respond tells a failure by error alone, so error must not be ok here.
  answer.httpStatus = 0;
  answer.error = std::move(error);
  SetAnswer(url, std::move(answer));
}

WebResponse FakeWeb::Respond(const Answer& answer, const WebRequest& request) {
  WebResponse response;
  if (!answer.error.ok()) {
    response.status = answer.error;
    return response;
  }
  response.httpStatus = answer.httpStatus;
  // A body of exactly maxBodyBytes passes. This comes before the status check, so a 404 with too
  // long a body reports the cap.
  if (answer.body.size() > request.maxBodyBytes) {
    response.status = BodyOverCapError(request.maxBodyBytes);
    return response;
  }
  if (answer.httpStatus >= 400) {
    const char* reason = answer.httpStatus == 404   ? "Not Found"
                         : answer.httpStatus == 500 ? "Internal Server Error"
                                                    : "";
    response.status = HttpStatusError(answer.httpStatus, reason);
  }
  // An HTTP error still carries its body, beside the failed status.
  response.body.assign(answer.body.begin(), answer.body.end());
  return response;
}

RequestId FakeWeb::Get(const std::string& url, const WebRequest& request, WebCallback done) {
  const RequestId id = nextId_++;
  requests_.push_back({id, url, request});
  const auto it = answers_.find(url);
  Answer notFound;
  notFound.httpStatus = 404;
  const Answer& answer = it != answers_.end() ? it->second : notFound;
  // The response is fixed here: a later SetAnswer does not change a request already waiting.
  pending_.push_back({id, std::move(done), Respond(answer, request), answer.heldPolls});
  return id;
}

bool FakeWeb::Cancel(RequestId id) {
  const auto it =
      std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
  if (it == pending_.end()) return false;
  // The callback dies after the queue is whole again: its captures may call back into us.
  const Pending dropped = std::move(*it);
  pending_.erase(it);
  ++cancels_;
  return true;
}

void FakeWeb::Poll() {
  // A callback that calls Poll gets no nested delivery.
  if (inPoll_) return;
  // Due now are the requests that were waiting when this Poll began and whose hold is over;
  // what the callbacks start waits for the next Poll.
  std::vector<RequestId> due;
  // With heldPolls 2, two Polls count down to 0 and the third delivers.
  for (Pending& p : pending_) {
    if (p.pollsLeft == 0) {
      due.push_back(p.id);
    } else {
      --p.pollsLeft;
    }
  }
  inPoll_ = true;
  // Ids, not iterators, because callbacks may add to or erase from pending_.
  for (const RequestId id : due) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) continue;  // cancelled by an earlier callback of this Poll
    Pending p = std::move(*it);
    // Erased before the call, so a callback cancelling its own id gets false.
    pending_.erase(it);
    if (p.done) p.done(std::move(p.response));
  }
  inPoll_ = false;
}

int FakeWeb::RequestCount(const std::string& url) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                        [&url](const Record& r) { return r.url == url; }));
}

}  // namespace platform
