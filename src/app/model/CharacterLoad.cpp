// Character: loading an image from outside into the skin.
#include "app/model/Character.h"

#include "engine/Log.h"
#include "engine/image/Image.h"

namespace app {

void Character::HandleTexture(const engine::Image& texture) {
  // Not built yet.
  engine::log::Error("HandleTexture: not available ({}x{})", texture.width(), texture.height());
}

}  // namespace app
