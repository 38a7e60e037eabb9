#pragma once
// Addresses on the skin-by-player-name service: its base address (a setting, ending in
// "/skin/"), then the player name as one path segment, then ".png". The character's downloads
// by name and of a random player and the catalogue's previews build their addresses here.
#include <string>
#include <string_view>

#include "app/core/Addresses.h"  // kDefaultSkinService

namespace app {

inline constexpr std::string_view kSkinSuffix = ".png";

// base + the encoded name + suffix; an empty name asks for base + suffix.
std::string SkinAddress(std::string_view base, std::string_view name,
                        std::string_view suffix = kSkinSuffix);

}  // namespace app
