// Character: loading an image from outside into the skin. Every source ends here: the gallery,
// a dropped or named file, the game's folder, the downloads, the catalogue.
//  1. a 64x32 image goes through the legacy upgrade, a 64x64 one is copied as it is;
//  2. any other size: the user is told ("Loading Skin Error" with the size), the log line
//     "Incorrect Size", the answer ErrorKind::Invalid, and nothing changes;
//  3. the image replaces the skin document, and the faces follow it through its notice;
//  4. the log says which layout came in.
// A load is one step of the undo history of its own.
#include <cstdint>
#include <string>

#include "app/core/HistoryStep.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "engine/Log.h"
#include "engine/image/Image.h"

namespace app {

engine::Status Character::HandleTexture(const engine::Image& texture,
                                        std::optional<ArmShape> kept) {
  const HistoryStep step(scene());
  const char* loaded = nullptr;
  if (texture.width() == kSkinSize && texture.height() == kSkinSize / 2) {
    Paint64x32TextureOnSkin(texture);
    loaded = "New Skin Loaded: 64x32";
  } else if (texture.width() == kSkinSize && texture.height() == kSkinSize) {
    Paint64x64TextureOnSkin(texture, kept);
    loaded = "New Skin Loaded: 64x64";
  } else {
    return RefuseTextureSize(static_cast<std::uint64_t>(texture.width()),
                             static_cast<std::uint64_t>(texture.height()));
  }
  engine::log::Info("{}", loaded);
  return engine::Status::Ok();
}

engine::Status Character::RefuseTextureSize(std::uint64_t width, std::uint64_t height) {
  std::string size = messages::SkinSizeText(width, height);
  scene().messages().ShowError(messages::LoadingSkinError(size));
  engine::log::Info("Incorrect Size");
  return engine::Status::Invalid(std::move(size));
}

}  // namespace app
