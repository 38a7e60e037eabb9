// Loaded into the app with LD_PRELOAD by the process tests: a name lookup of a host under
// "stalled.test" hangs for a minute, as one does when the name server's answer is lost and
// the resolver waits out its retries. Every other lookup goes to the C library as usual.
#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace {
using LookupFn = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
}

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** res) {
  if (node && std::string_view(node).ends_with("stalled.test")) {
    sleep(60);
    return EAI_AGAIN;
  }
  // dlsym hands a function back as an object pointer; copied, not cast.
  void* found = dlsym(RTLD_NEXT, "getaddrinfo");
  LookupFn next = nullptr;
  static_assert(sizeof next == sizeof found);
  std::memcpy(&next, &found, sizeof next);
  return next ? next(node, service, hints, res) : EAI_SYSTEM;
}
