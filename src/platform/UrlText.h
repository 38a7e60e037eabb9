#pragma once
// Text in and of web addresses: the skin service's player names and the advert service's unit
// ids each go in as one path segment (app/online SkinAddress, platform/desktop/HouseAds); the
// service addresses of the command line and the settings are checked to be web addresses
// (src/CommandLine.cpp, app/core/Addresses). IsWebAddress is inline so that the command line's
// library, which links none of ours, can use it.
#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

// An http:// or https:// address (scheme in any case) with a host, and no blank or control
// character, which would not survive into a request line.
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
    return b <= 0x20 || b == 0x7F;
  });
  return clean && !rest.empty() && rest.front() != '/' && rest.front() != '?' &&
         rest.front() != '#';
}

// `text` as one path segment: every byte other than an ASCII letter, a digit or one of
// "-._~" becomes %XX (upper-case hex), so a space is %20, a "/" is %2F and a UTF-8 letter is
// its bytes. Player names of the game (letters, digits, "_") pass unchanged.
std::string PercentEncodeSegment(std::string_view text);

}  // namespace platform
