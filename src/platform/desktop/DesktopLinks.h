#pragma once
// Opening addresses on the desktop: xdg-open, found on $PATH and started by posix_spawn with an
// argument vector (never a shell), gets the address as its one argument. Only http and https
// addresses that platform::IsWebAddress takes (a host, a port up to 65535, no blank, backslash
// or control character) and the store's "market://details?id=PACKAGE" links are opened; the
// store link becomes the store's web page for that package, as the desktop has no store app.
// Every other address (file, javascript, intent, data, a bare path, nothing) is logged and
// refused. main hands it to the app as services.links.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Links.h"
#include "platform/Paths.h"
#include "platform/desktop/ChildProcess.h"

namespace platform {

class DesktopLinks : public Links {
 public:
  // The store's web page; the package id follows it.
  static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

  // `env` gives $PATH for finding xdg-open (tests put a stand-in first on it).
  explicit DesktopLinks(EnvLookup env);

  // Invalid for a refused address, NotFound without xdg-open, Io when it cannot be started.
  engine::Status OpenUrl(const std::string& url) override;

  // What xdg-open is given for `url`, or nullopt when `url` is not opened. The house adverts
  // take an advert's link by this same check, so no advert carries a link a tap refuses.
  static std::optional<std::string> BrowserAddress(const std::string& url);

  // Reaps the helpers that have ended (also done at each OpenUrl); the ones still running.
  std::size_t Reap();

 private:
  EnvLookup env_;
  std::vector<std::unique_ptr<ChildProcess>> helpers_;
};

}  // namespace platform
