#include "app/core/ScreenStack.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace app {

void ScreenStack::Open(engine::GameObject& screen) {
  std::erase(open_, &screen);
  open_.push_back(&screen);
  screen.SetActive(true);
}

void ScreenStack::Close(engine::GameObject& screen) {
  std::erase(open_, &screen);
  screen.SetActive(false);
}

bool ScreenStack::IsOpen(const engine::GameObject& screen) const {
  return std::find(open_.begin(), open_.end(), &screen) != open_.end();
}

}  // namespace app
