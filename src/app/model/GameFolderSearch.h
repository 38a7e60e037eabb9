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
//
// On a shared machine the walk from the top would let another user's game folder in a
// world-writable folder above the path given (a shared temporary folder) take every import and
// export below it; so the character's tests of a prefix also refuse a candidate that another
// user owns (ForeignBelow), and the walk goes on to the next prefix.
#include <functional>
#include <optional>
#include <string>

namespace app {

// The first prefix for which `holds` is true; nullopt when none is.
std::optional<std::string> SearchByPrefix(const std::string& dataPath,
                                          const std::function<bool(const std::string&)>& holds);

// Whether `foreign` says another user owns any step from `prefix` down to prefix + `relative`
// ("games/com.mojang/minecraftpe": prefix + "games", prefix + "games/com.mojang" and the
// whole): one of theirs in between could swap the rest at any time. The prefix itself, an
// ancestor of the path given, is not asked. False when `foreign` is empty.
bool ForeignBelow(const std::string& prefix, const std::string& relative,
                  const std::function<bool(const std::string&)>& foreign);

}  // namespace app
