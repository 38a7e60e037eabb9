/*
 * Runs the same Get, Cancel and Poll calls against CurlWeb over loopback sockets and against
 * FakeWeb from a scripted set of answers. In the curl tests the fixture registers its routes,
 * starts the server, and hands each test a client whose callbacks are delivered from Poll on the
 * test's own thread, so they write to plain locals. The route handlers run on server threads and
 * share the fixture's counters and its `released` flag with the test, through one mutex and one
 * condition variable. A test typically starts requests, polls until a condition holds, lets
 * waiting handlers go with Release, and then checks what was delivered.
 */
#include <gtest/gtest.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "engine/image/Png.h"
#include "platform/desktop/CurlWeb.h"
#include "platform/fake/FakeWeb.h"

namespace platform {
namespace {
using namespace std::chrono_literals;
using engine::ErrorKind;

// Polls as the frame loop does until `done` holds; a fault fails the test instead of hanging
// it.
bool PollUntil(Web& web, const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  // `done` is asked before the clock and before each Poll, so a condition that already holds
  // returns true without polling. Tests may count polls inside `done`, since it runs once ahead of
  // each one.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    web.Poll();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Has no early exit: it keeps polling for the whole span, which gives an unwanted late callback
// time to show itself before a test checks that none came.
void PollFor(Web& web, std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    web.Poll();
    std::this_thread::sleep_for(2ms);
  }
}

// One request from start to answer; nothing when no answer came in time.
std::optional<WebResponse> Fetch(Web& web, const std::string& url,
                                 const WebRequest& request = WebRequest::Text()) {
  std::optional<WebResponse> got;
  const RequestId id = web.Get(url, request, [&got](WebResponse r) { got = std::move(r); });
  // The callback writes into the local `got`, so a request that ran out of time has to be
  // cancelled before this returns; a later Poll would otherwise write into a dead stack frame.
  if (!PollUntil(web, [&got] { return got.has_value(); })) web.Cancel(id);
  return got;
}

// A file that cannot be opened yields an empty string and no error, which is why SetUp checks
// `skinBytes` before anything else.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Both limits lie below PollUntil's default 5 s, so a hung request comes back as an answer with a
// timeout error before Fetch gives up. They still leave room for "/slow", which needs about half a
// second.
CurlWebOptions ShortTimeouts() {
  CurlWebOptions options;
  options.connectTimeout = 2s;
  options.totalTimeout = 3s;
  return options;
}

// A CurlWeb against our own server, whose routes play every way a server answers, or fails
// to. Handlers that wait ("/held", "/gate") are let go at the latest when the test ends.
class CurlWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(skinBytes.empty());
    // Routes are registered before Start, so no server thread reads the route table while it is
    // being filled.
    Route(loopback.server());
    ASSERT_TRUE(loopback.Start());
  }
  void TearDown() override {
    // Handlers still waiting return now instead of sitting out their own limits, which run up to
    // 20 s for "/stall".
    Release();
    // The client goes first, so that no kept-alive connection makes the server wait it out.
    client.reset();
    loopback.Stop();
  }

  // The flag changes under the mutex, so a handler that has just tested it and is about to sleep
  // cannot miss the notification. It is not reset within a test: after the first call each later
  // "/held" request is answered at once. Calling it again, as TearDown does, is harmless.
  void Release() {
    {
      const std::lock_guard lock(mutex);
      released = true;
    }
    wake.notify_all();
  }
  // Takes the mutex itself, so it must not be called with the lock held. The wait predicates,
  // which run under the lock, read `released` directly instead.
  bool IsReleased() {
    const std::lock_guard lock(mutex);
    return released;
  }
  // Tells a test that a "/held" request has really arrived at the server, which having called Get
  // does not show.
  int HeldSeen() {
    const std::lock_guard lock(mutex);
    return heldSeen;
  }
  std::string Url(std::string_view path) const { return loopback.Url(path); }

  // Handlers run on the server's threads and many capture `this`, so the server has to stop before
  // the fixture goes. What they change is either guarded by `mutex` or atomic.
  void Route(httplib::Server& s) {
    using httplib::Request;
    using httplib::Response;
    s.Get("/text",
          [](const Request&, Response& res) { res.set_content("hello, web", "text/plain"); });
    s.Get("/skin.png",
          [this](const Request&, Response& res) { res.set_content(skinBytes, "image/png"); });
    s.Get("/not-an-image.png", [](const Request&, Response& res) {
      res.set_content("<html>no picture here</html>", "image/png");
    });
    s.Get("/headers", [](const Request& req, Response& res) {
      // Echoes the two request headers back as "agent|accept", so the test can check in one
      // comparison what the client sent.
      res.set_content(req.get_header_value("User-Agent") + "|" + req.get_header_value("Accept"),
                      "text/plain");
    });
    s.Get("/missing", [](const Request&, Response& res) {
      res.status = 404;
      res.set_content("no such skin", "text/plain");
    });
    s.Get("/broken", [](const Request&, Response& res) {
      res.status = 500;
      res.set_content("oops", "text/plain");
    });
    // Five parts a tenth of a second apart.
    s.Get("/slow", [](const Request&, Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        // `offset` counts the bytes sent so far and each part is five bytes long: at offset 10 the
        // part is "part2", and at 25 all five are out, so the body is closed properly.
        if (offset >= 25) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(100ms);
        const std::string part = "part" + std::to_string(offset / 5);
        return sink.write(part.data(), part.size());
      });
    });
    // Promises 1000 bytes, sends 100 and hangs up.
    s.Get("/truncated", [](const Request&, Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [](size_t, size_t, httplib::DataSink& sink) {
                                 const std::string part(100, 'x');
                                 sink.write(part.data(), part.size());
                                 // Returning false without done() breaks the transfer off, so the
                                 // client is left 900 bytes short of the announced length.
                                 return false;
                               });
    });
    // A chunked body that never ends, until the client goes or the test does.
    s.Get("/endless", [this](const Request&, Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream", [this](size_t, httplib::DataSink& sink) {
            // Each chunk is 16384 bytes. Four of them make exactly 65536, the small cap used in
            // the failure test, and the fifth goes past it.
            const std::string chunk(16 << 10, 'z');
            // The flag is checked first, so a released test sends nothing more. A failed write, as
            // when the client has hung up, ends the body too.
            return !IsReleased() && sink.write(chunk.data(), chunk.size());
          });
    });
    s.Get("/big", [](const Request&, Response& res) {
      // 2097152 bytes. The "/big" case expects the skin cap to be exceeded, so this must stay
      // larger than kMaxSkinBytes.
      res.set_content(std::string(std::size_t{2} << 20, 'b'), "application/octet-stream");
    });
    s.Get("/loop", [this](const Request&, Response& res) {
      ++loopHits;
      res.set_redirect("/loop");
    });
    s.Get("/to-file",
          [](const Request&, Response& res) { res.set_redirect("file:///etc/hostname"); });
    s.Get("/to-ftp", [this](const Request&, Response& res) {
      res.set_redirect("ftp://127.0.0.1:" + std::to_string(loopback.port()) + "/text");
    });
    s.Get("/to-text", [](const Request&, Response& res) { res.set_redirect("/text"); });
    // Answers only once eight requests are inside at the same time (or after 3 s).
    s.Get("/gate", [this](const Request&, Response& res) {
      std::unique_lock lock(mutex);
      ++inGate;
      // `inGate` falls again as handlers leave, so the peak is kept separately for the wait below
      // and for the test to read afterwards.
      maxInGate = std::max(maxInGate, inGate);
      wake.notify_all();
      // Waits on the peak, not on `inGate`: the first handler to leave lowers `inGate` to 7, and
      // any that had not yet woken would go back to sleep. Waiting gives up the lock, which is
      // what lets the other requests in.
      wake.wait_for(lock, 3s, [this] { return maxInGate >= 8 || released; });
      --inGate;
      res.set_content("through", "text/plain");
    });
    // Sends its headers, then nothing until the test releases it (or after 20 s).
    s.Get("/stall", [this](const Request&, Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink&) {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, 20s, [this] { return released; });
        // Ends the body whether the wait was released or ran out, without having written a single
        // byte of it.
        return false;
      });
    });
    // A byte every half second, until the test releases it (or after 20 s).
    s.Get("/trickle", [this](const Request&, Response& res) {
      res.set_chunked_content_provider(
          "text/plain", [this](size_t offset, httplib::DataSink& sink) {
            std::unique_lock lock(mutex);
            // wait_for returns the predicate's value: true means released, and the body ends;
            // false means 500 ms went by, and one more byte is sent. `offset` equals the number of
            // bytes sent, so 60 bounds the body.
            if (offset >= 60 || wake.wait_for(lock, 500ms, [this] { return released; }))
              return false;
            return sink.write("t", 1);
          });
    });
    // 100 bytes every fifth of a second for three seconds: slow, but not stalled.
    s.Get("/steady", [](const Request&, Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        // 1500 bytes in parts of 100 are 15 parts, and at 200 ms each they take about 3 s, or some
        // 500 bytes a second. The stall test checks for the same 1500.
        if (offset >= 1500) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(200ms);
        const std::string part(100, 's');
        return sink.write(part.data(), part.size());
      });
    });
    // Answers once the test releases it (or after 3 s).
    s.Get("/held", [this](const Request&, Response& res) {
      std::unique_lock lock(mutex);
      // Counted before the wait, so HeldSeen reports the request while it is still unanswered.
      ++heldSeen;
      wake.wait_for(lock, 3s, [this] { return released; });
      res.set_content("late", "text/plain");
    });
  }

  // Read while the fixture is constructed, before the server starts, and const, so handlers may
  // use it without the lock.
  const std::string skinBytes = ReadFile(VX_TEST_SRC_DIR "/assets/Skins/steve.png");
  std::mutex mutex;
  std::condition_variable wake;
  // This flag and the three counters below it are guarded by `mutex`. Each test gets a new
  // fixture, so they start afresh every time.
  bool released = false;
  int heldSeen = 0;
  int inGate = 0;
  int maxInGate = 0;
  // Atomic because it is counted on server threads and read by the test without taking the mutex.
  std::atomic<int> loopHits{0};
  LoopbackServer loopback;
  std::unique_ptr<CurlWeb> client = std::make_unique<CurlWeb>(ShortTimeouts());
  // Refers into `client`, so it must be declared after it and is dangling once TearDown has reset
  // the client.
  CurlWeb& web = *client;
};

TEST_F(CurlWebTest, DeliversBodiesAsTheServerSentThem) {
  const auto text = Fetch(web, Url("/text"));
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->status.ok()) << text->status.message();
  EXPECT_EQ(text->httpStatus, 200);
  EXPECT_EQ(text->text(), "hello, web");

  const auto skin = Fetch(web, Url("/skin.png"), WebRequest::Skin());
  ASSERT_TRUE(skin);
  ASSERT_TRUE(skin->status.ok()) << skin->status.message();
  EXPECT_EQ(skin->text(), skinBytes);
  engine::Image image;
  ASSERT_TRUE(engine::DecodePng(skin->body, image));
  EXPECT_EQ(image.width(), 64);
  EXPECT_EQ(image.height(), 64);

  // Not a picture, but that is for the caller's decoder to find: the web delivers bytes.
  const auto notImage = Fetch(web, Url("/not-an-image.png"), WebRequest::Image());
  ASSERT_TRUE(notImage);
  EXPECT_TRUE(notImage->status.ok()) << notImage->status.message();
  EXPECT_EQ(notImage->text(), "<html>no picture here</html>");
  EXPECT_FALSE(engine::DecodePng(notImage->body, image));

  const auto headers = Fetch(web, Url("/headers"), WebRequest::Image());
  ASSERT_TRUE(headers);
  // The options from ShortTimeouts leave the user agent at its default, and the Accept value is
  // the one sent for image content.
  EXPECT_EQ(headers->text(), CurlWebOptions::DefaultUserAgent() + "|image/png, image/*;q=0.8");
  EXPECT_TRUE(headers->text().starts_with("Vexelbrush/"));

  const auto redirected = Fetch(web, Url("/to-text"));
  ASSERT_TRUE(redirected);
  EXPECT_TRUE(redirected->status.ok()) << redirected->status.message();
  // The status is that of the page finally reached, not of the redirect leading to it.
  EXPECT_EQ(redirected->httpStatus, 200);
  EXPECT_EQ(redirected->text(), "hello, web");

  // The five chunks come over about 500 ms and must be joined in order into one body.
  const auto slow = Fetch(web, Url("/slow"));
  ASSERT_TRUE(slow);
  EXPECT_TRUE(slow->status.ok()) << slow->status.message();
  EXPECT_EQ(slow->text(), "part0part1part2part3part4");
}

TEST_F(CurlWebTest, FailuresAreNetworkErrorsWithTheirReason) {
  std::string refusedUrl;
  {
    SilentListener closed;  // its port is free again once it goes
    ASSERT_TRUE(closed.ok());
    refusedUrl = closed.Url("/text");
  }
  const WebRequest smallCap{WebContent::Text, 64 << 10};
  // One request and the failure expected of it. An empty `message` with `exact` false matches any
  // text, since find("") returns 0; the separate check for a non-empty message still demands a
  // reason.
  struct Case {
    std::string url;
    WebRequest request;
    std::string message;  // the whole text, or a part of it when `exact` is false
    bool exact;
    int httpStatus;  // -1: not checked
    std::string body;
  };
  // The two HTTP error answers keep the server's body for the caller. The other failures must give
  // an empty body, even "/truncated" and "/endless", where bytes had already arrived. A status of
  // 0 is expected where no HTTP answer was received at all.
  const Case cases[] = {
      {Url("/missing"), WebRequest::Text(), "HTTP 404 Not Found", true, 404, "no such skin"},
      {Url("/broken"), WebRequest::Text(), "HTTP 500 Internal Server Error", true, 500, "oops"},
      {Url("/truncated"), WebRequest::Text(), "", false, -1, ""},
      {Url("/endless"), smallCap, BodyOverCapError(64 << 10).message(), true, -1, ""},
      {Url("/big"), WebRequest::Skin(), BodyOverCapError(kMaxSkinBytes).message(), true, -1, ""},
      {Url("/loop"), WebRequest::Text(), "(5) redirects", false, -1, ""},
      {Url("/to-file"), WebRequest::Text(), "file", false, -1, ""},
      {Url("/to-ftp"), WebRequest::Text(), "ftp", false, -1, ""},
      {"file:///etc/hostname", WebRequest::Text(), "file", false, 0, ""},
      {loopback.Url("/text", "ftp"), WebRequest::Text(), "ftp", false, 0, ""},
      {"", WebRequest::Text(), "", false, 0, ""},
      {refusedUrl, WebRequest::Text(), "", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto got = Fetch(web, c.url, c.request);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status.kind(), ErrorKind::Network);
    EXPECT_FALSE(got->status.message().empty());
    if (c.exact) {
      EXPECT_EQ(got->status.message(), c.message);
    } else {
      EXPECT_NE(got->status.message().find(c.message), std::string::npos) << got->status.message();
    }
    if (c.httpStatus >= 0) {
      EXPECT_EQ(got->httpStatus, c.httpStatus);
    }
    EXPECT_EQ(got->text(), c.body);
  }
  EXPECT_EQ(loopHits.load(), 6);  // the first request and five redirects, no more
}

TEST_F(CurlWebTest, AServerThatNeverAnswersTimesOut) {
  SilentListener silent;
  ASSERT_TRUE(silent.ok());
  CurlWebOptions options = ShortTimeouts();
  // Far below the 5 s that Fetch waits, so what ends the request is the client's own limit.
  options.totalTimeout = 300ms;
  CurlWeb quick(options);
  const auto got = Fetch(quick, silent.Url("/skin.png"), WebRequest::Skin());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status.kind(), ErrorKind::Network);
  EXPECT_NE(got->status.message().find("timed out"), std::string::npos) << got->status.message();
  EXPECT_EQ(got->httpStatus, 0);
  EXPECT_TRUE(got->body.empty());
}

// The stall limit (shortened here) ends each shape of a hung server long before the total
// time, as a network failure with an empty body, while a slow transfer that keeps coming ends
// well.
TEST_F(CurlWebTest, AStalledTransferFailsInTheStallTime) {
  SilentListener silent;
  ASSERT_TRUE(silent.ok());
  CurlWebOptions options = ShortTimeouts();
  // Raised well beyond the 20 s this test polls, so only the stall limit can end the hung
  // transfers in time. It also leaves "/steady" its three seconds, which the 3 s of ShortTimeouts
  // might cut off.
  options.totalTimeout = 60s;
  options.stallTime = 2s;  // curl measures the speed once a second
  CurlWeb stalling(options);
  struct Case {
    std::string url;
    bool ok;
  };
  const Case cases[] = {
      {silent.Url("/skin.png"), false},  // accepts, never answers
      {Url("/stall"), false},            // headers, then nothing
      {Url("/trickle"), false},          // two bytes a second
      {Url("/steady"), true},
  };
  // Sized before the first Get, so the slots do not move while callbacks hold a reference to the
  // vector. Each callback captures its index by value and fills its own slot.
  std::vector<std::optional<WebResponse>> got(std::size(cases));
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t k = 0; k < std::size(cases); ++k)
    stalling.Get(cases[k].url, WebRequest::Text(),
                 [&got, k](WebResponse r) { got[k] = std::move(r); });
  ASSERT_TRUE(PollUntil(
      stalling,
      [&got] { return std::all_of(got.begin(), got.end(), [](auto& g) { return g.has_value(); }); },
      20s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s) << "not the total time";
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].url);
    if (cases[k].ok) {
      EXPECT_TRUE(got[k]->status.ok()) << got[k]->status.message();
      EXPECT_EQ(got[k]->body.size(), 1500u);
      continue;
    }
    EXPECT_EQ(got[k]->status.kind(), ErrorKind::Network);
    EXPECT_NE(got[k]->status.message().find("too slow"), std::string::npos)
        << got[k]->status.message();
    EXPECT_TRUE(got[k]->body.empty());
  }
  // The "/stall" handler writes nothing while it waits, so it does not notice that its client has
  // given up and has to be woken.
  Release();
}

// The transfers move on with no Poll at all, and the wake says once that answers wait; the
// callbacks still come only from Poll. A hung request wakes no one.
TEST_F(CurlWebTest, TransfersRunOnTheirOwnAndWakeTheLoopOnceAnAnswerWaits) {
  // Atomic because the wake may come from another thread, whereas `delivered` is a plain int
  // touched only by callbacks from Poll.
  std::atomic<int> wakes{0};
  web.SetWake([&wakes] { ++wakes; });
  int delivered = 0;
  const auto count = [&delivered](WebResponse r) {
    EXPECT_TRUE(r.status.ok()) << r.status.message();
    ++delivered;
  };
  web.Get(Url("/text"), WebRequest::Text(), count);
  web.Get(Url("/skin.png"), WebRequest::Skin(), count);
  // Only sleeps and deliberately does not Poll, so a wake seen here shows that the transfer
  // finished without the loop's help.
  const auto waitForWakes = [&wakes](int n) {
    for (auto deadline = std::chrono::steady_clock::now() + 5s;
         wakes.load() < n && std::chrono::steady_clock::now() < deadline;)
      std::this_thread::sleep_for(1ms);
    return wakes.load() >= n;
  };
  ASSERT_TRUE(waitForWakes(1));
  std::this_thread::sleep_for(200ms);  // the second answer comes too
  EXPECT_EQ(wakes.load(), 1) << "once until the next Poll";
  EXPECT_EQ(delivered, 0);
  web.Poll();
  EXPECT_EQ(delivered, 2);

  web.Get(Url("/held"), WebRequest::Text(), count);
  // Polling here also readies the next wake, which stays at one per Poll with answers waiting:
  // after Release the count goes from 1 to 2.
  ASSERT_TRUE(PollUntil(web, [this] { return HeldSeen() == 1; }));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(wakes.load(), 1) << "nothing to deliver";
  Release();
  ASSERT_TRUE(waitForWakes(2));
  web.Poll();
  EXPECT_EQ(delivered, 3);
  // `wakes` is a local, while the client lives on until TearDown, so the callback that refers to
  // it is removed first.
  web.SetWake(nullptr);
}

TEST_F(CurlWebTest, RefusesACertificateItCannotVerify) {
  // A self-signed certificate for 127.0.0.1, made on the spot: no system store trusts it.
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"),
                                                                &EVP_PKEY_free);
  ASSERT_TRUE(key);
  const std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
  ASSERT_TRUE(cert);
  // The version field counts from zero, so 2 stands for X.509 v3.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Valid from now for 3600 seconds, so expiry cannot be the reason for the refusal.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, and the key that signs is the certificate's own, which
  // makes it self-signed.
  X509_set_issuer_name(cert.get(), name);
  // Signing comes last because the signature covers the fields set above. The call returns the
  // signature's size, or 0 on failure.
  ASSERT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);

  httplib::SSLServer tls(cert.get(), key.get());
  ASSERT_TRUE(tls.is_valid());
  std::atomic<int> served{0};
  tls.Get("/text", [&served](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content("secret", "text/plain");
  });
  // Works on `tls` through a pointer, so it is declared after it and destroyed before it.
  LoopbackServer tlsLoopback(&tls);
  ASSERT_TRUE(tlsLoopback.Start());

  const auto got = Fetch(web, tlsLoopback.Url("/text", "https"));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status.kind(), ErrorKind::Network);
  EXPECT_NE(got->status.message().find("certificate"), std::string::npos) << got->status.message();
  EXPECT_TRUE(got->body.empty());
  // No request got through to the handler: the connection failed while the certificate was being
  // checked, before anything was asked for.
  EXPECT_EQ(served.load(), 0);
}

TEST_F(CurlWebTest, ACancelledRequestIsNeverDelivered) {
  int cancelledCalls = 0;
  // Both callbacks hold a copy of this pointer, so a use count back at 1 shows that both have been
  // destroyed and not merely silenced.
  const auto captured = std::make_shared<int>(0);
  const RequestId early = web.Get(Url("/text"), WebRequest::Text(),
                                  [&cancelledCalls, captured](WebResponse) { ++cancelledCalls; });
  EXPECT_TRUE(web.Cancel(early));  // before it ever reached the network

  const RequestId held = web.Get(Url("/held"), WebRequest::Text(),
                                 [&cancelledCalls, captured](WebResponse) { ++cancelledCalls; });
  ASSERT_TRUE(PollUntil(web, [this] { return HeldSeen() == 1; }));
  EXPECT_TRUE(web.Cancel(held));  // while the server holds it
  EXPECT_EQ(captured.use_count(), 1) << "a cancelled callback is released at once";
  EXPECT_FALSE(web.Cancel(held));
  // Lets the abandoned handler finish, and lets the next "/held" request through at once.
  Release();

  bool delivered = false;
  const RequestId later = web.Get(Url("/held"), WebRequest::Text(), [&delivered](WebResponse r) {
    EXPECT_TRUE(r.status.ok()) << r.status.message();
    delivered = true;
  });
  ASSERT_TRUE(PollUntil(web, [&delivered] { return delivered; }));
  // Gives an answer to the cancelled requests time to turn up before the count is checked.
  PollFor(web, 50ms);
  EXPECT_EQ(cancelledCalls, 0);
  EXPECT_FALSE(web.Cancel(later)) << "already delivered";
  EXPECT_FALSE(web.Cancel(0));
  EXPECT_FALSE(web.Cancel(12345));
}

TEST_F(CurlWebTest, EightRequestsRunSideBySide) {
  int delivered = 0;
  for (int i = 0; i < 8; ++i) {
    web.Get(Url("/gate"), WebRequest::Text(), [&delivered](WebResponse r) {
      EXPECT_TRUE(r.status.ok()) << r.status.message();
      EXPECT_EQ(r.text(), "through");
      ++delivered;
    });
  }
  ASSERT_TRUE(PollUntil(web, [&delivered] { return delivered == 8; }));
  // Eight good answers alone would not prove the point, since the gate also opens after 3 s; the
  // peak does. It is read under the lock because server threads write it.
  const std::lock_guard lock(mutex);
  EXPECT_EQ(maxInGate, 8) << "all eight were at the server before any was answered";
}

TEST_F(CurlWebTest, CallbacksMayStartAndCancelRequests) {
  // A callback starts the next request; that one comes in a later Poll, and a Poll from inside
  // the callback delivers nothing.
  int polls = 0;
  int firstAt = -1;
  int secondAt = -1;
  web.Get(Url("/text"), WebRequest::Text(), [&](WebResponse) {
    firstAt = polls;
    web.Get(Url("/skin.png"), WebRequest::Skin(), [&](WebResponse r) {
      EXPECT_TRUE(r.status.ok()) << r.status.message();
      secondAt = polls;
    });
    web.Poll();
    EXPECT_EQ(secondAt, -1);
  });
  ASSERT_TRUE(PollUntil(web, [&] {
    ++polls;
    return secondAt >= 0;
  }));
  EXPECT_GT(secondAt, firstAt);

  // Two requests whose callbacks cancel each other: both are answered at about the same time,
  // and whichever is delivered first drops the other, even from the same batch.
  RequestId a = 0;
  RequestId b = 0;
  int delivered = 0;
  bool droppedOther = false;
  a = web.Get(Url("/held"), WebRequest::Text(), [&](WebResponse) {
    ++delivered;
    EXPECT_FALSE(web.Cancel(a)) << "its own request is already delivered";
    droppedOther = web.Cancel(b);
  });
  b = web.Get(Url("/held"), WebRequest::Text(), [&](WebResponse) {
    ++delivered;
    droppedOther = web.Cancel(a);
  });
  ASSERT_TRUE(PollUntil(web, [this] { return HeldSeen() == 2; }));
  Release();
  std::this_thread::sleep_for(100ms);  // both answers wait in the sockets for one Poll
  ASSERT_TRUE(PollUntil(web, [&delivered] { return delivered > 0; }));
  // Keeps polling after the first delivery, so that a second callback, had the cancel failed,
  // would raise `delivered` to 2.
  PollFor(web, 50ms);
  EXPECT_EQ(delivered, 1);
  EXPECT_TRUE(droppedOther);
}

TEST_F(CurlWebTest, ShutsDownCleanlyWithRequestsInFlight) {
  SilentListener silent;
  ASSERT_TRUE(silent.ok());
  int calls = 0;
  const auto captured = std::make_shared<int>(0);
  // A client of its own, so the test can destroy it midway while the fixture's server goes on
  // running.
  auto doomed = std::make_unique<CurlWeb>(ShortTimeouts());
  const auto count = [&calls, captured](WebResponse) { ++calls; };
  doomed->Get(silent.Url("/skin.png"), WebRequest::Skin(), count);
  doomed->Get(Url("/held"), WebRequest::Text(), count);
  doomed->Get(Url("/slow"), WebRequest::Text(), count);
  // "/slow" takes about half a second, so once "/held" has arrived all three requests should still
  // be open. One of them is certain to be, as nothing has released it.
  ASSERT_TRUE(PollUntil(*doomed, [this] { return HeldSeen() == 1; }));
  doomed.reset();
  EXPECT_EQ(calls, 0);
  // The two owners are `captured` and the copy inside `count`; the three copies passed to Get went
  // with the client.
  EXPECT_EQ(captured.use_count(), 2) << "only `count` itself still holds it";
}

TEST(FakeWebTest, AnswersFromItsScriptOnPollOnly) {
  FakeWeb web;
  web.SetBody("https://skins.test/skin/Alex.png", "png bytes");
  web.SetFailure("https://skins.test/skin/Offline.png", engine::Status::Network("no route"));
  web.SetBody("https://feed.test/api/v2/ads", "oops", 500);
  // One byte over the cap, the smallest body that has to be refused.
  web.SetBody("https://skins.test/skin/Huge.png", std::string(kMaxSkinBytes + 1, 'h'));

  std::vector<WebResponse> got;
  const auto keep = [&got](WebResponse r) { got.push_back(std::move(r)); };
  web.Get("https://skins.test/skin/Alex.png", WebRequest::Skin(), keep);
  web.Get("https://skins.test/skin/Offline.png", WebRequest::Skin(), keep);
  web.Get("https://feed.test/api/v2/ads", WebRequest::Text(), keep);
  // No answer is scripted for this URL, and the fake treats that as a 404.
  web.Get("https://skins.test/skin/Nobody.png", WebRequest::Skin(), keep);
  web.Get("https://skins.test/skin/Huge.png", WebRequest::Skin(), keep);
  EXPECT_TRUE(got.empty()) << "nothing is delivered from inside Get";
  EXPECT_EQ(web.pendingCount(), 5u);

  web.Poll();
  // One Poll delivers all five, in the order they were requested, so the indices below follow the
  // Get calls.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_TRUE(got[0].status.ok());
  EXPECT_EQ(got[0].httpStatus, 200);
  EXPECT_EQ(got[0].text(), "png bytes");
  EXPECT_EQ(got[1].status.kind(), ErrorKind::Network);
  EXPECT_EQ(got[1].status.message(), "no route");
  EXPECT_EQ(got[1].httpStatus, 0);
  EXPECT_EQ(got[2].status.message(), "HTTP 500 Internal Server Error");
  EXPECT_EQ(got[2].text(), "oops");
  EXPECT_EQ(got[3].status.message(), "HTTP 404 Not Found");
  EXPECT_EQ(got[4].status.message(), BodyOverCapError(kMaxSkinBytes).message());
  EXPECT_TRUE(got[4].body.empty());

  ASSERT_EQ(web.requests().size(), 5u);
  EXPECT_EQ(web.requests()[2].url, "https://feed.test/api/v2/ads");
  EXPECT_EQ(web.requests()[2].request.content, WebContent::Text);
  EXPECT_EQ(web.requests()[0].request.content, WebContent::Image);
  EXPECT_EQ(web.RequestCount("https://skins.test/skin/Alex.png"), 1);
  EXPECT_EQ(web.pendingCount(), 0u);
}

TEST(FakeWebTest, HeldAnswersCancelsAndCallbacksThatCallBack) {
  FakeWeb web;
  FakeWeb::Answer held;
  held.body = "slow";
  // Two Polls pass without an answer and the third delivers it.
  held.heldPolls = 2;
  web.SetAnswer("https://a.test/held", held);
  web.SetBody("https://a.test/one", "1");
  web.SetBody("https://a.test/two", "2");

  int heldCalls = 0;
  const auto captured = std::make_shared<int>(0);
  web.Get("https://a.test/held", WebRequest::Text(), [&heldCalls](WebResponse) { ++heldCalls; });
  const RequestId dropped =
      web.Get("https://a.test/held", WebRequest::Text(), [captured](WebResponse) { FAIL(); });
  web.Poll();
  web.Poll();
  EXPECT_EQ(heldCalls, 0);
  EXPECT_TRUE(web.Cancel(dropped));
  EXPECT_EQ(captured.use_count(), 1);
  web.Poll();
  EXPECT_EQ(heldCalls, 1);
  EXPECT_FALSE(web.Cancel(dropped));
  // Only a cancel that succeeded is counted: of the two calls so far, the second returned false.
  EXPECT_EQ(web.cancelCount(), 1);

  // Finished together: the first callback cancels the second before its turn and starts a
  // request of its own, which waits for the next Poll.
  RequestId second = 0;
  int calls = 0;
  web.Get("https://a.test/one", WebRequest::Text(), [&](WebResponse) {
    ++calls;
    EXPECT_TRUE(web.Cancel(second));
    web.Get("https://a.test/two", WebRequest::Text(), [&calls](WebResponse r) {
      EXPECT_EQ(r.text(), "2");
      ++calls;
    });
  });
  second = web.Get("https://a.test/two", WebRequest::Text(), [](WebResponse) { FAIL(); });
  // Delivers "/one", whose callback cancels the waiting "/two" and asks for it again, so `calls`
  // is 1 here. The new request is answered by the next Poll, which makes it 2.
  web.Poll();
  EXPECT_EQ(calls, 1);
  web.Poll();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(web.cancelCount(), 2);
  // Cancelled requests count as well: one of the two was dropped before its turn, the other was
  // delivered.
  EXPECT_EQ(web.RequestCount("https://a.test/two"), 2);
}

}  // namespace
}  // namespace platform
