#pragma once
// The platform services the editor uses, chosen once by main (desktop) or by a test (fakes),
// and reached by components through Scene::services().
#include <filesystem>

#include "platform/Paths.h"

namespace engine {
class Resources;
}
namespace platform {
class Settings;
class Audio;
class AdsSdk;
class Web;
}  // namespace platform

namespace app {

struct AppServices {
  engine::Resources* resources = nullptr;
  platform::Settings* settings = nullptr;
  platform::Audio* audio = nullptr;
  platform::AdsSdk* ads = nullptr;  // null: no advertising SDK
  platform::Web* web = nullptr;
  platform::AppFolders folders;
  std::filesystem::path assets;  // the app's own resources (skins, sounds, fonts)
};

}  // namespace app
