#include "engine/QuitSignals.h"

#include <signal.h>

#include <atomic>

namespace engine {

namespace {

// A lock-free atomic is safe to store from a signal handler, which may run on any thread
// (audio threads included).
std::atomic<int> gReceived{0};
static_assert(std::atomic<int>::is_always_lock_free);

void NoteQuitSignal(int signal) {
  int none = 0;
  gReceived.compare_exchange_strong(none, signal);
}

}  // namespace

void QuitSignals::Install() {
  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART: a write in progress goes on rather than failing with EINTR.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int QuitSignals::Received() { return gReceived.load(); }

void QuitSignals::Reset() { gReceived.store(0); }

}  // namespace engine
