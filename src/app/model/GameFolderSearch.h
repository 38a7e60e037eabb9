#pragma once
// The search for the game's folder (or its custom skin file) on the device's storage, from a
// path that lies somewhere below the storage root: Character::SearchMCPEFolder and
// SearchMCPESkin run it with their own test of each prefix.
//
// The prefixes, in the order tried: "/" first; then, splitting `dataPath` at every "/" and
// keeping the empty elements (a leading "/" gives an empty first one), the prefix so far
// followed by the next element and a "/". So "/storage/emulated/0/x" tries "/", "//",
// "//storage/", "//storage/emulated/", "//storage/emulated/0/", "//storage/emulated/0/x/".
// The doubled slash is harmless to the file system and stays in what is found.
#include <functional>
#include <optional>
#include <string>

namespace app {

// The first prefix for which `holds` is true; nullopt when none is.
std::optional<std::string> SearchByPrefix(const std::string& dataPath,
                                          const std::function<bool(const std::string&)>& holds);

}  // namespace app
