#pragma once
// The player-name lists that ship with the app ("skins_list" for random skins, "catalog" for
// the catalogue): a text resource of names separated by line feeds. Every line feed ends a
// name, so empty lines, and the empty entry after a final line feed, are names too; nothing
// else (spaces, carriage returns) is touched.
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct AppServices;

std::vector<std::string> SplitNameList(std::string_view text);
// The resource's names; none (and an error line from Resources) when it cannot be read.
std::vector<std::string> ReadNameList(const AppServices& services, const std::string& name);

}  // namespace app
