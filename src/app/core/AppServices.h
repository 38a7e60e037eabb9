#pragma once
// The platform services the editor uses, chosen once by main (desktop) or by a test (fakes),
// and reached by components through Scene::services().
#include <filesystem>
#include <functional>
#include <string>

#include "app/core/Addresses.h"
#include "engine/Status.h"
#include "platform/Paths.h"

namespace engine {
class Image;
class Resources;
struct PictureView;
}  // namespace engine
namespace platform {
class Settings;
class Audio;
class AdsSdk;
class Web;
class Gallery;
class Share;
class Links;
class Permissions;
}  // namespace platform

namespace app {

struct AppServices {
  engine::Resources* resources = nullptr;
  platform::Settings* settings = nullptr;
  platform::Audio* audio = nullptr;
  platform::AdsSdk* ads = nullptr;  // null: no advertising SDK
  platform::Web* web = nullptr;     // null: no web requests (every download fails)
  // The skin service's base address, ending in "/skin/" (SkinAddress.h).
  std::string skinService{kDefaultSkinService};
  platform::Gallery* gallery = nullptr;  // null: no picking or exporting of pictures
  platform::Share* share = nullptr;      // null: nothing to share with
  platform::Links* links = nullptr;      // null: no address is opened
  platform::AppFolders folders;          // an empty data folder turns the autosave off (tests)
  std::filesystem::path assets;          // the app's own resources (skins, sounds, fonts)
  // null: as on the desktop, nothing to ask for.
  platform::Permissions* permissions = nullptr;
  // Whether a file or folder belongs to another user (neither us nor root); the game-folder
  // search skips those. null: owners are not told apart (a phone's shared storage).
  std::function<bool(const std::string& path)> ownedByAnotherUser;
  // The outside addresses: the built-in ones unless main read the settings and options.
  app::Addresses addresses;
  // Draws the model as the view shows it (as of the last frame) into a picture off the screen
  // (engine/render/ModelPicture.h). null: the back end draws no pictures.
  std::function<engine::Status(const engine::PictureView& view, engine::Image& out)>
      drawModelPicture;
};

}  // namespace app
