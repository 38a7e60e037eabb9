/*
 * Cuts a text resource into names at its line feeds; without a resource service or a readable text
 * the list is empty.
 */
#include "app/online/NameList.h"

#include "app/core/AppServices.h"
#include "engine/image/Resources.h"

namespace app {

std::vector<std::string> SplitNameList(std::string_view text) {
  std::vector<std::string> names;
  std::size_t from = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       from = at + 1, at = text.find('\n', from))
    names.emplace_back(text.substr(from, at - from));
  // Runs even with nothing left: "a\nb\n" gives "a", "b" and "", and an empty text gives one empty
  // name.
  names.emplace_back(text.substr(from));
  return names;
}

std::vector<std::string> ReadNameList(const AppServices& services, const std::string& name) {
  if (!services.resources) return {};
  const std::optional<std::string> text = services.resources->LoadText(name);
  if (!text) return {};
  return SplitNameList(*text);
}

}  // namespace app
