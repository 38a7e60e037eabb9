#include "platform/desktop/CurlWeb.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Version.h"
#include "engine/Log.h"

namespace platform {
namespace {

using engine::Status;

// The reason phrase of a status line ("HTTP/1.1 404 Not Found"), kept short and printable
// because it comes from the server and ends up in log lines. HTTP/2 answers carry none.
std::string ReasonPhrase(std::string_view line) {
  const auto codeStart = line.find(' ');
  if (codeStart == std::string_view::npos) return {};
  const auto reasonStart = line.find(' ', codeStart + 1);
  if (reasonStart == std::string_view::npos) return {};
  std::string reason;
  for (char c : line.substr(reasonStart + 1, 80)) {
    if (c == '\r' || c == '\n') break;
    reason.push_back(c >= 0x20 && c < 0x7f ? c : '?');
  }
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  return reason;
}

// One request from Get until its easy handle is done with. It lives on the heap so that the
// pointers curl holds to it (write data, header data, private) stay put. Its callback is not
// here: that stays on the main thread (CurlWeb::Impl::callbacks).
struct Transfer {
  RequestId id = 0;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::size_t maxBodyBytes = 0;
  std::vector<std::uint8_t> body;
  bool overCap = false;
  std::string reason;
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy != nullptr) {
      if (multi != nullptr) curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
    curl_slist_free_all(headers);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (bytes > t.maxBodyBytes - t.body.size()) {
    t.overCap = true;
#ifdef CURL_WRITEFUNC_ERROR
    return CURL_WRITEFUNC_ERROR;
#else
    return 0;
#endif
  }
  t.body.insert(t.body.end(), data, data + bytes);
  return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // Every answer of a redirect chain (and a "100 Continue") starts with its status line; the
  // reason kept is the final answer's.
  if (line.starts_with("HTTP/")) t.reason = ReasonPhrase(line);
  return size * count;
}

}  // namespace

std::string CurlWebOptions::DefaultUserAgent() {
  return std::string("Vexelbrush/") + kVexelbrushVersion;
}

// The web thread's wait when no transfer gives curl a sooner time: it is woken for every new
// request, cancel and shutdown anyway.
constexpr int kLongestPollMs = 60'000;

struct CurlWeb::Impl {
  // A finished request waiting for its callback.
  struct Finished {
    RequestId id = 0;
    WebResponse response;
  };

  CurlWebOptions options;
  CURLM* multi = nullptr;

  // The main thread's.
  RequestId nextId = 1;
  // The callbacks of the requests not yet delivered nor cancelled.
  std::unordered_map<RequestId, WebCallback> callbacks;
  bool inPoll = false;
  std::thread thread;  // the web thread; none without a multi handle

  // Between the two threads, under `mutex`.
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> toAdd;
  std::vector<RequestId> toDrop;
  // Finished, in the order they finished: the next Poll's batch.
  std::deque<Finished> ready;
  std::function<void()> wake;
  bool wakeSent = false;  // since the last Poll took its batch
  bool stopping = false;

  // The web thread's: it alone calls curl with the multi handle (curl_multi_wakeup aside).
  std::unordered_map<RequestId, std::unique_ptr<Transfer>> active;
  bool reportedMultiError = false;

  Status Setup(Transfer& t, const std::string& url, const WebRequest& request) const;
  // Queues a finished request for the next Poll and wakes the frame loop for it (lock held).
  void QueueFinished(Finished f);
  // The web thread: runs the transfers as the sockets and curl's timers allow.
  void Run();
  // One round of Run: takes the main thread's new requests and cancels, advances the
  // transfers and queues the finished ones.
  void Advance();
  Finished Finish(Transfer& t, CURLcode result) const;
};

Status CurlWeb::Impl::Setup(Transfer& t, const std::string& url, const WebRequest& request) const {
  t.easy = curl_easy_init();
  if (t.easy == nullptr) return Status::Network("cannot create a transfer");
  t.maxBodyBytes = request.maxBodyBytes;
  if (request.content == WebContent::Image) {
    t.headers = curl_slist_append(nullptr, "Accept: image/png, image/*;q=0.8");
  }

  CURLcode rc = CURLE_OK;
  const auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(t.easy, option, value);
  };
  set(CURLOPT_PRIVATE, static_cast<void*>(&t));
  set(CURLOPT_ERRORBUFFER, t.errorText);
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_HTTPGET, 1L);
  set(CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700  // 7.87
  // A name lookup runs on a thread of curl's, and dropping a transfer would wait for it: a
  // lost answer from the name server would hold the app's quit for as long as the resolver
  // retries. The lookup is left to end on its own instead.
  set(CURLOPT_QUICK_EXIT, 1L);
#endif
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85: the protocol lists as text
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  set(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  set(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  // A server that stops sending (or never starts, or trickles) fails the request in the stall
  // time instead of holding it, and whoever waits on it, up to the total time.
  if (options.stallBytesPerSecond > 0 && options.stallTime.count() > 0) {
    set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options.stallBytesPerSecond));
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTime.count()));
  }
  set(CURLOPT_USERAGENT, options.userAgent.c_str());
  if (t.headers != nullptr) set(CURLOPT_HTTPHEADER, t.headers);
  // Refuses an announced length over the cap before any of the body comes (0 would mean "no
  // limit" to curl; the write callback holds that cap alone).
  if (t.maxBodyBytes > 0) {
    set(CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::size_t>(
            t.maxBodyBytes, static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max()))));
  }
  set(CURLOPT_WRITEFUNCTION, &OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
  set(CURLOPT_HEADERFUNCTION, &OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
  if (rc != CURLE_OK) return Status::Network(curl_easy_strerror(rc));
  return Status::Ok();
}

CurlWeb::Impl::Finished CurlWeb::Impl::Finish(Transfer& t, CURLcode result) const {
  Finished f{t.id, {}};
  long code = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
  f.response.httpStatus = static_cast<int>(code);
  if (result == CURLE_OK) {
    if (code >= 400) f.response.status = HttpStatusError(static_cast<int>(code), t.reason);
    f.response.body = std::move(t.body);
  } else if (t.overCap || result == CURLE_FILESIZE_EXCEEDED) {
    f.response.status = BodyOverCapError(t.maxBodyBytes);
  } else {
    std::string text = t.errorText[0] != '\0' ? t.errorText : curl_easy_strerror(result);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    f.response.status = Status::Network(std::move(text));
  }
  return f;
}

void CurlWeb::Impl::QueueFinished(Finished f) {
  ready.push_back(std::move(f));
  if (wake && !wakeSent) {
    wakeSent = true;
    wake();
  }
}

void CurlWeb::Impl::Advance() {
  std::vector<std::unique_ptr<Transfer>> added;
  std::vector<RequestId> dropped;
  {
    const std::lock_guard lock(mutex);
    added.swap(toAdd);
    dropped.swap(toDrop);
  }
  for (std::unique_ptr<Transfer>& t : added) {
    const CURLMcode mc = curl_multi_add_handle(multi, t->easy);
    if (mc != CURLM_OK) {
      const std::lock_guard lock(mutex);
      QueueFinished({t->id, WebResponse{Status::Network(curl_multi_strerror(mc)), 0, {}}});
      continue;
    }
    t->multi = multi;
    active.emplace(t->id, std::move(t));
  }
  for (const RequestId id : dropped) active.erase(id);

  int running = 0;
  const CURLMcode mc = curl_multi_perform(multi, &running);
  if (mc != CURLM_OK && !reportedMultiError) {
    engine::log::Error("Web: curl_multi_perform failed: {}", curl_multi_strerror(mc));
    reportedMultiError = true;
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // Read the message out before the handle goes: it does not outlive the easy handle.
    const CURLcode result = msg->data.result;
    void* privateData = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &privateData);
    auto* t = static_cast<Transfer*>(privateData);
    Finished f = Finish(*t, result);
    active.erase(t->id);
    const std::lock_guard lock(mutex);
    QueueFinished(std::move(f));
  }
}

void CurlWeb::Impl::Run() {
  for (;;) {
    {
      const std::lock_guard lock(mutex);
      if (stopping) break;
    }
    Advance();
    // Returns when a socket of a transfer is ready, curl's next timeout (connect, stall,
    // total, a retry of its own) is due, or the main thread woke it.
    const CURLMcode mc = curl_multi_poll(multi, nullptr, 0, kLongestPollMs, nullptr);
    if (mc != CURLM_OK && !reportedMultiError) {
      engine::log::Error("Web: curl_multi_poll failed: {}", curl_multi_strerror(mc));
      reportedMultiError = true;
    }
  }
  // The transfers go here, on the thread that used them; each leaves the multi handle.
  active.clear();
}

CurlWeb::CurlWeb(CurlWebOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  // Counted by curl, so the matching cleanup in the destructor is safe with other users.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  impl_->multi = curl_multi_init();
  if (impl_->multi == nullptr) {
    engine::log::Error("Web: cannot start libcurl; every request will fail");
    return;
  }
  impl_->thread = std::thread([d = impl_.get()] { d->Run(); });
}

CurlWeb::~CurlWeb() {
  Impl& d = *impl_;
  if (d.thread.joinable()) {
    {
      const std::lock_guard lock(d.mutex);
      d.stopping = true;
    }
    curl_multi_wakeup(d.multi);
    d.thread.join();
  }
  // The callbacks go after the thread: nothing can be delivered any more. They are moved out
  // before they die, so a capture that calls back into us finds whole tables; the loop takes
  // whatever such a call starts.
  for (;;) {
    std::unordered_map<RequestId, WebCallback> callbacks = std::move(d.callbacks);
    d.callbacks.clear();
    std::vector<std::unique_ptr<Transfer>> toAdd;
    std::deque<Impl::Finished> ready;
    {
      const std::lock_guard lock(d.mutex);
      toAdd.swap(d.toAdd);
      ready.swap(d.ready);
      d.wake = nullptr;
    }
    if (callbacks.empty() && toAdd.empty() && ready.empty()) break;
  }
  if (d.multi != nullptr) curl_multi_cleanup(d.multi);
  curl_global_cleanup();
}

void CurlWeb::SetWake(std::function<void()> wake) {
  const std::lock_guard lock(impl_->mutex);
  impl_->wake = std::move(wake);
  impl_->wakeSent = false;
  // Answers that came before there was anyone to wake.
  if (impl_->wake && !impl_->ready.empty()) {
    impl_->wakeSent = true;
    impl_->wake();
  }
}

RequestId CurlWeb::Get(const std::string& url, const WebRequest& request, WebCallback done) {
  Impl& d = *impl_;
  const RequestId id = d.nextId++;
  auto t = std::make_unique<Transfer>();
  t->id = id;
  const Status started =
      d.multi == nullptr ? Status::Network("libcurl is not available") : d.Setup(*t, url, request);
  d.callbacks.emplace(id, std::move(done));
  const std::lock_guard lock(d.mutex);
  if (!started) {
    d.QueueFinished({id, WebResponse{started, 0, {}}});
    return id;
  }
  d.toAdd.push_back(std::move(t));
  curl_multi_wakeup(d.multi);
  return id;
}

bool CurlWeb::Cancel(RequestId id) {
  Impl& d = *impl_;
  const auto it = d.callbacks.find(id);
  if (it == d.callbacks.end()) return false;
  {
    // The callback dies after the table is whole again: its captures may call back into us.
    const WebCallback dropped = std::move(it->second);
    d.callbacks.erase(it);
  }
  // Its transfer, if it still runs, goes on the web thread; an answer that comes meanwhile
  // finds no callback and is dropped in Poll.
  const std::lock_guard lock(d.mutex);
  if (d.thread.joinable()) {
    d.toDrop.push_back(id);
    curl_multi_wakeup(d.multi);
  }
  return true;
}

void CurlWeb::Poll() {
  Impl& d = *impl_;
  if (d.inPoll) return;
  // Deliver this batch only; what finishes or fails meanwhile waits for the next Poll.
  std::deque<Impl::Finished> batch;
  {
    const std::lock_guard lock(d.mutex);
    batch.swap(d.ready);
    d.wakeSent = false;
  }
  d.inPoll = true;
  for (Impl::Finished& f : batch) {
    // Cancelled, maybe by a callback of this same batch.
    const auto it = d.callbacks.find(f.id);
    if (it == d.callbacks.end()) continue;
    WebCallback done = std::move(it->second);
    d.callbacks.erase(it);
    if (done) done(std::move(f.response));
  }
  d.inPoll = false;
}

}  // namespace platform
