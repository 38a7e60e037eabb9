// Character: the autosave, the pictures folder, the share and the game's folder.
#include "app/model/Character.h"

#include "engine/Log.h"

namespace app {

// Not built yet: each says so in the log.
void Character::AutoLoad() { engine::log::Error("AutoLoad: not available"); }
void Character::AutoSave() { engine::log::Error("AutoSave: not available"); }
void Character::LoadSkinGallery() { engine::log::Error("LoadSkinGallery: not available"); }
void Character::SaveGallery() { engine::log::Error("SaveGallery: not available"); }
void Character::SaveGalleryCallBack(bool, const std::string&) {}
void Character::Share() { engine::log::Error("Share: not available"); }
void Character::SaveMCPECallBack(const std::string&) {}
void Character::LoadMCPECallBack(const std::string&) {}
std::optional<std::string> Character::SearchMCPEFolder(const std::string&) const { return {}; }
std::optional<std::string> Character::SearchMCPESkin(const std::string&) const { return {}; }
void Character::LoadTextureFromDisk(const std::string&) {}
void Character::SaveSkinToPath(const std::string&) {}
bool Character::FoundMCPESkin(const std::string&) const { return false; }
bool Character::FoundMCPEFolder(const std::string&) const { return false; }

}  // namespace app
