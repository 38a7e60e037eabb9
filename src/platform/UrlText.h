#pragma once
// Text put into web addresses: the skin service's player names and the advert service's unit
// ids each go in as one path segment. Used by app/online (SkinAddress) and
// platform/desktop/HouseAds.
#include <string>
#include <string_view>

namespace platform {

// `text` as one path segment: every byte other than an ASCII letter, a digit or one of
// "-._~" becomes %XX (upper-case hex), so a space is %20, a "/" is %2F and a UTF-8 letter is
// its bytes. Player names of the game (letters, digits, "_") pass unchanged.
std::string PercentEncodeSegment(std::string_view text);

}  // namespace platform
