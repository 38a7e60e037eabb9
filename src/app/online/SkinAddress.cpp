/*
 * Joins the parts of a skin's address, percent-encoding only the name; base and suffix stay as
 * given.
 */
#include "app/online/SkinAddress.h"

#include "platform/UrlText.h"

namespace app {

std::string SkinAddress(std::string_view base, std::string_view name, std::string_view suffix) {
  std::string url(base);
  url += platform::PercentEncodeSegment(name);
  url += suffix;
  return url;
}

}  // namespace app
