/*
 * Keeps the open screens in one list, ordered by canvas sort order and then by time of opening, so
 * its back is the screen on top. Open and Close change the list together with the screen's active
 * flag; names sit in a separate map that closing leaves alone.
 */
#include "app/core/ScreenStack.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace app {

namespace {

int RankOf(const engine::GameObject& screen) {
  const auto* canvas = screen.GetComponent<engine::ui::Canvas>();
  return canvas ? canvas->sortOrder : 0;
}

}  // namespace

void ScreenStack::Open(engine::GameObject& screen) {
  // Taken out first, so that a reopened screen is listed once and lands above its equals.
  std::erase(open_, &screen);
  const int rank = RankOf(screen);
  // Above every open screen of its rank or lower, below those of a higher one.
  const auto at = std::find_if(open_.begin(), open_.end(),
                               [rank](const engine::GameObject* s) { return RankOf(*s) > rank; });
  // With ranks 0, 0, 10 open, a new 0 goes in at index 2.
  open_.insert(at, &screen);
  if (auto* canvas = screen.GetComponent<engine::ui::Canvas>()) canvas->raised = ++raises_;
  screen.SetActive(true);
}

void ScreenStack::Close(engine::GameObject& screen) {
  std::erase(open_, &screen);
  screen.SetActive(false);
}

void ScreenStack::SetName(const engine::GameObject& screen, std::string_view name) {
  names_[&screen] = std::string(name);
}

std::string ScreenStack::NameOf(const engine::GameObject& screen) const {
  const auto it = names_.find(&screen);
  return it != names_.end() ? it->second : screen.name();
}

bool ScreenStack::IsOpen(const engine::GameObject& screen) const {
  return std::find(open_.begin(), open_.end(), &screen) != open_.end();
}

}  // namespace app
