// Character: skins of players, downloaded from the skin service.
#include "app/model/Character.h"

#include "engine/Log.h"

namespace app {

// Not built yet: each says so in the log.
void Character::LoadSkinOnine(const std::string&) { engine::log::Error("LoadSkinOnine: not available"); }
void Character::LoadRandomSkinOnine() { engine::log::Error("LoadRandomSkinOnine: not available"); }
void Character::Load(const std::string&, bool) { engine::log::Error("Load: not available"); }

}  // namespace app
