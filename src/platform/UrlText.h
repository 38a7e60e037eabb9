#pragma once
// Text in and of web addresses: the skin service's player names and the advert service's unit
// ids each go in as one path segment (app/online SkinAddress, platform/desktop/HouseAds); the
// service addresses of the command line and the settings are checked to be web addresses
// (src/CommandLine.cpp, app/core/Addresses), and the link opener and the advert reader take
// their web addresses by the same check (platform/desktop). IsWebAddress is inline so that the
// command line's library, which links none of ours, can use it.
#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

// Whether `authority` (what follows "//" up to the first "/", "?" or "#") names a host and at
// most a port: an optional user part up to the last "@", then a name of letters, digits, dots,
// hyphens and underscores (bytes of an international name too) or a bracketed IPv6 address,
// then ":" and a port from 1 to 65535. Shared by the service addresses and the link opener, so
// what one takes the other takes too.
inline bool IsWebAuthority(std::string_view authority) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto isHex = [isDigit](char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority, port;
  bool hasPort = false;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(1, close - 1);
    if (host.empty() || !std::all_of(host.begin(), host.end(),
                                     [isHex](char c) { return isHex(c) || c == ':' || c == '.'; }))
      return false;
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return false;
    hasPort = !after.empty();
    if (hasPort) port = after.substr(1);
  } else {
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      hasPort = true;
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), [isDigit](char c) {
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '.' ||
                 c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
        }))
      return false;
  }
  if (!hasPort) return true;
  if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit))
    return false;
  long number = 0;
  for (const char c : port) number = number * 10 + (c - '0');
  return number >= 1 && number <= 65535;
}

// An http:// or https:// address (scheme in any case) with a host and at most a port up to
// 65535 (IsWebAuthority), and no blank, backslash or control character anywhere: those would
// not survive into a request line, and a browser reads a backslash as "/", so that
// "https://a.test\@b.test/" goes to a.test where a reader of the text would see b.test.
inline bool IsWebAddress(std::string_view url) {
  const auto startsWithNoCase = [url](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
      char c = url[k];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[k]) return false;
    }
    return true;
  };
  std::string_view rest;
  if (startsWithNoCase("https://"))
    rest = url.substr(8);
  else if (startsWithNoCase("http://"))
    rest = url.substr(7);
  else
    return false;
  const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b == 0x7F || c == '\\';
  });
  return clean && IsWebAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

// `text` as one path segment: every byte other than an ASCII letter, a digit or one of
// "-._~" becomes %XX (upper-case hex), so a space is %20, a "/" is %2F and a UTF-8 letter is
// its bytes. Player names of the game (letters, digits, "_") pass unchanged.
std::string PercentEncodeSegment(std::string_view text);

}  // namespace platform
