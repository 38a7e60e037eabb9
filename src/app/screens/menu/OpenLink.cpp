/*
 * Opens an address through the platform's links service and returns nothing, so callers carry on
 * the same way whatever happened.
 */
#include "app/screens/menu/OpenLink.h"

#include "app/core/Scene.h"
#include "engine/Log.h"
#include "platform/Links.h"

namespace app {

void OpenLink(const Scene& scene, const std::string& url) {
  platform::Links* links = scene.services().links;
  // A scene without the service is logged as information, a refusal as an error.
  if (!links) {
    engine::log::Info("Links: no way to open addresses here; not opening {}",
                      engine::log::Escaped(url));
    return;
  }
  if (engine::Status s = links->OpenUrl(url); !s)
    engine::log::Error("Links: {} was not opened: {}", engine::log::Escaped(url),
                       engine::log::Escaped(s.message()));
}

}  // namespace app
