#pragma once
// Opening an address outside the app: a web page in the system browser, a store page. The menu,
// the web-games panel, the cross-promotion banner and the adverts call it through
// services.links; main picks platform/desktop/DesktopLinks, tests platform/fake/FakeLinks.
//
// Addresses from a promotion feed or an advert are outside input, so an implementation opens
// only the schemes it knows to be harmless and refuses the rest with ErrorKind::Invalid. What
// the browser then does is not observed: success means the address was handed over.
#include <string>

#include "engine/Status.h"

namespace platform {

class Links {
 public:
  virtual ~Links() = default;

  virtual engine::Status OpenUrl(const std::string& url) = 0;
};

}  // namespace platform
