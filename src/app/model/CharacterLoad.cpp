// Character: loading an image from outside into the skin. Every source ends here: the gallery,
// a dropped or named file, the game's folder, the downloads, the catalogue.
//  1. a 64x32 image goes through the legacy upgrade, a 64x64 one is copied as it is;
//  2. any other size: the error dialog "Loading Skin Error" with the size, the log line
//     "Incorrect Size", and nothing changes;
//  3. the image replaces the skin document, and the faces follow it through its notice;
//  4. the log says which layout came in.
// A load is one step of the undo history of its own.
#include <cstdint>
#include <string>

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/history/UndoRedoController.h"
#include "app/model/Character.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "engine/Log.h"
#include "engine/image/Image.h"

namespace app {

void Character::HandleTexture(const engine::Image& texture, std::optional<ArmShape> kept) {
  const HistoryStep step(scene());
  const char* loaded = nullptr;
  if (texture.width() == kSkinSize && texture.height() == kSkinSize / 2) {
    Paint64x32TextureOnSkin(texture);
    loaded = "New Skin Loaded: 64x32";
  } else if (texture.width() == kSkinSize && texture.height() == kSkinSize) {
    Paint64x64TextureOnSkin(texture, kept);
    loaded = "New Skin Loaded: 64x64";
  } else {
    RefuseTextureSize(static_cast<std::uint64_t>(texture.width()),
                      static_cast<std::uint64_t>(texture.height()));
    return;
  }
  engine::log::Info("{}", loaded);
}

void Character::RefuseTextureSize(std::uint64_t width, std::uint64_t height) {
  if (ErrorCanvas* error = scene().view->errorCanvas)
    error->ShowCustomError("Loading Skin Error",
                           std::to_string(width) + "x" + std::to_string(height));
  else
    engine::log::Error("HandleTexture: no error dialog in the scene");
  engine::log::Info("Incorrect Size");
}

}  // namespace app
