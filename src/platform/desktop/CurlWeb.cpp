#include "platform/desktop/CurlWeb.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <string_view>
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
// pointers curl holds to it (write data, header data, private) stay put.
struct Transfer {
  RequestId id = 0;
  WebCallback done;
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

struct CurlWeb::Impl {
  // A finished request waiting for its callback.
  struct Finished {
    RequestId id = 0;
    WebCallback done;
    WebResponse response;
  };

  CurlWebOptions options;
  CURLM* multi = nullptr;
  RequestId nextId = 1;
  std::unordered_map<RequestId, std::unique_ptr<Transfer>> active;
  // Finished before this Poll's deliveries began, or failed at Get: the next Poll's batch.
  std::deque<Finished> ready;
  // The batch the running Poll is delivering.
  std::deque<Finished> delivering;
  bool inPoll = false;
  bool reportedMultiError = false;

  Status Start(Transfer& t, const std::string& url, const WebRequest& request);
  // Runs the transfers as far as the sockets allow and queues the finished ones in `ready`.
  void Advance();
  Finished Finish(Transfer& t, CURLcode result);
  static bool Drop(std::deque<Finished>& queue, RequestId id);
};

Status CurlWeb::Impl::Start(Transfer& t, const std::string& url, const WebRequest& request) {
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

  const CURLMcode mc = curl_multi_add_handle(multi, t.easy);
  if (mc != CURLM_OK) return Status::Network(curl_multi_strerror(mc));
  t.multi = multi;
  return Status::Ok();
}

CurlWeb::Impl::Finished CurlWeb::Impl::Finish(Transfer& t, CURLcode result) {
  Finished f{t.id, std::move(t.done), {}};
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

bool CurlWeb::Impl::Drop(std::deque<Finished>& queue, RequestId id) {
  const auto it =
      std::find_if(queue.begin(), queue.end(), [id](const Finished& f) { return f.id == id; });
  if (it == queue.end()) return false;
  // The callback dies after the queue is whole again: its captures may call back into us.
  const Finished dropped = std::move(*it);
  queue.erase(it);
  return true;
}

CurlWeb::CurlWeb(CurlWebOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  // Counted by curl, so the matching cleanup in the destructor is safe with other users.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  impl_->multi = curl_multi_init();
  if (impl_->multi == nullptr)
    engine::log::Error("Web: cannot start libcurl; every request will fail");
}

CurlWeb::~CurlWeb() {
  // Transfers first: each takes its easy handle out of the multi handle on the way. They are
  // moved out before they die, so a capture that calls back into us finds whole tables; the
  // loop takes whatever such a call starts.
  Impl& d = *impl_;
  while (!d.active.empty() || !d.ready.empty() || !d.delivering.empty()) {
    auto active = std::move(d.active);
    auto ready = std::move(d.ready);
    auto delivering = std::move(d.delivering);
    d.active.clear();
    d.ready.clear();
    d.delivering.clear();
  }
  if (impl_->multi != nullptr) curl_multi_cleanup(impl_->multi);
  curl_global_cleanup();
}

RequestId CurlWeb::Get(const std::string& url, const WebRequest& request, WebCallback done) {
  const RequestId id = impl_->nextId++;
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->done = std::move(done);
  const Status started = impl_->multi == nullptr ? Status::Network("libcurl is not available")
                                                 : impl_->Start(*t, url, request);
  if (!started) {
    impl_->ready.push_back({id, std::move(t->done), WebResponse{started, 0, {}}});
    return id;
  }
  impl_->active.emplace(id, std::move(t));
  return id;
}

bool CurlWeb::Cancel(RequestId id) {
  if (const auto it = impl_->active.find(id); it != impl_->active.end()) {
    const std::unique_ptr<Transfer> dropped = std::move(it->second);
    impl_->active.erase(it);
    return true;
  }
  return Impl::Drop(impl_->ready, id) || Impl::Drop(impl_->delivering, id);
}

void CurlWeb::Impl::Advance() {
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
    ready.push_back(Finish(*t, result));
    active.erase(t->id);
  }
}

void CurlWeb::Poll() {
  Impl& d = *impl_;
  if (d.inPoll) return;
  // Without a multi handle every Get failed at once; those failures still need delivering.
  if (d.multi != nullptr) d.Advance();

  // Deliver this batch only; what the callbacks start or fail meanwhile lands in `ready`.
  d.inPoll = true;
  d.delivering.swap(d.ready);
  while (!d.delivering.empty()) {
    Impl::Finished f = std::move(d.delivering.front());
    d.delivering.pop_front();
    if (f.done) f.done(std::move(f.response));
  }
  d.inPoll = false;
}

}  // namespace platform
