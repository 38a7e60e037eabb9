#pragma once
// Hands an address to the platform (services.links) for the menu, the partner-apps screen and
// the toolbar's web-games panel. The addresses are the app's own (services.addresses), never
// outside input. What the browser or store does next is not observed; a refusal or a scene
// without a links service is said in a log line and changes nothing else.
#include <string>

namespace app {

class Scene;

void OpenLink(const Scene& scene, const std::string& url);

}  // namespace app
