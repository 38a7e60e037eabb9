/*
 * Shuffles the player names at start and deals them out in a cycle; OnStart resets the shared
 * index and next() advances it.
 */
#include "app/online/RandomSkinController.h"

#include "app/core/Scene.h"
#include "app/online/NameList.h"
#include "engine/Log.h"
#include "engine/image/Resources.h"

namespace app {

void RandomSkinController::OnStart() {
  skinNames = Randomize(ReadNameList(scene().services(), "skins_list"));
  index = 0;
}

std::vector<std::string> RandomSkinController::Randomize(const std::vector<std::string>& names) {
  std::vector<std::string> working = names;
  std::vector<std::string> result;
  result.reserve(working.size());
  while (!working.empty()) {
    // Both bounds are inclusive, so size() - 1 is the last name left; the loop condition keeps it
    // from wrapping below zero.
    std::uniform_int_distribution<std::size_t> draw(0, working.size() - 1);
    const auto k = static_cast<std::ptrdiff_t>(draw(random_));
    result.push_back(std::move(working[static_cast<std::size_t>(k)]));
    working.erase(working.begin() + k);
  }
  return result;
}

std::string RandomSkinController::next() {
  if (skinNames.empty()) {
    engine::log::Error("Random skin: the list of player names is empty");
    return {};
  }
  // Both fields are public, so index may be out of range by now; it restarts at 0.
  if (index < 0 || static_cast<std::size_t>(index) >= skinNames.size()) index = 0;
  std::string name = skinNames[static_cast<std::size_t>(index)];
  ++index;
  if (static_cast<std::size_t>(index) >= skinNames.size()) index = 0;
  return name;
}

}  // namespace app
