/*
 * Decides which addresses may leave the app and hands the accepted ones to xdg-open. OpenUrl first
 * drops finished helpers, then has BrowserAddress check the text and give back the address to
 * open, then finds and starts the program. BrowserAddress uses no member state, so the same check
 * can run without opening anything. An Ok from OpenUrl means that the helper started, not that a
 * page was shown.
 */
#include "platform/desktop/DesktopLinks.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "platform/UrlText.h"

namespace platform {
namespace {

using engine::log::Escaped;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A store package id: letters, digits, dots and underscores, so it needs no encoding.
bool IsPackageId(std::string_view id) {
  // all_of is true for an empty range, so the empty id needs its own test.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return IsAlpha(c) || IsDigit(c) || c == '.' || c == '_';
  });
}

}  // namespace

DesktopLinks::DesktopLinks(EnvLookup env) : env_(std::move(env)) {}

std::optional<std::string> DesktopLinks::BrowserAddress(const std::string& url) {
  // A control character has no place in an address and would be one in a terminal or a
  // browser's command line; a blank or a backslash makes browsers and readers of the text
  // disagree on where an address goes.
  if (std::any_of(url.begin(), url.end(), [](char c) {
        // The cast matters where char is signed: a byte such as 0xC3 would be negative there, and
        // so be refused as a control character.
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\';
      }))
    return std::nullopt;
  const std::size_t colon = url.find(':');
  // With no colon, as in an empty string, the first test returns before url[0] is read.
  if (colon == std::string::npos || colon == 0 || !IsAlpha(url[0])) return std::nullopt;
  std::string scheme;
  for (std::size_t k = 0; k < colon; ++k) {
    const char c = url[k];
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    scheme += Lower(c);
  }
  std::string_view rest = std::string_view(url).substr(colon + 1);
  if (rest.substr(0, 2) != "//") return std::nullopt;
  rest.remove_prefix(2);
  // The one check of web addresses that the service addresses also pass.
  if (scheme == "http" || scheme == "https") {
    if (!IsWebAddress(url)) return std::nullopt;
    return url;
  }
  if (scheme == "market") {
    constexpr std::string_view kDetails = "details?";
    if (rest.substr(0, kDetails.size()) != kDetails) return std::nullopt;
    std::string_view query = rest.substr(kDetails.size());
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
      const std::size_t amp = query.find('&');
      const std::string_view pair = query.substr(0, amp);
      if (pair.substr(0, 3) == "id=") {
        const std::string_view id = pair.substr(3);
        // The first "id=" decides: a bad id refuses the address even if a good one follows.
        if (!IsPackageId(id)) return std::nullopt;
        return kStorePage + std::string(id);
      }
      if (amp == std::string_view::npos) break;
      query.remove_prefix(amp + 1);
    }
  }
  return std::nullopt;
}

std::size_t DesktopLinks::Reap() {
  // A child whose Poll returns true has ended and is dropped; the others stay for the next call.
  std::erase_if(helpers_, [](const std::unique_ptr<ChildProcess>& child) { return child->Poll(); });
  return helpers_.size();
}

engine::Status DesktopLinks::OpenUrl(const std::string& url) {
  Reap();
  const std::optional<std::string> address = BrowserAddress(url);
  if (!address) {
    engine::log::Error("Links: not opened, not an http, https or store address: '{}'",
                       Escaped(url));
    return engine::Status::Invalid("not an http, https or store address");
  }
  const std::optional<std::filesystem::path> open = FindProgram("xdg-open", env_);
  if (!open) {
    engine::log::Error("Links: cannot open {}: xdg-open is not on PATH", Escaped(*address));
    return engine::Status::NotFound("xdg-open is not on PATH");
  }
  std::unique_ptr<ChildProcess> child;
  if (engine::Status s =
          ChildProcess::Start(*open, {"xdg-open", *address}, ChildProcess::Output::Inherit,
                              ChildProcess::OnDestroy::LetRun, child);
      !s) {
    engine::log::Error("Links: {}", Escaped(s.message()));
    return s;
  }
  engine::log::Info("Links: opening {} (xdg-open)", Escaped(*address));
  // Keeping the child here lets a later Reap poll it.
  helpers_.push_back(std::move(child));
  return engine::Status::Ok();
}

}  // namespace platform
