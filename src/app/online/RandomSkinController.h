#pragma once
// The players whose skins "random skin" loads: the app's list "skins_list" (one name a line),
// shuffled once when the controller starts, then handed out in turn by next(), round and round
// in the same order. Character::LoadRandomSkinOnline asks it for each name; the root
// controller's `randomSkin` holds it.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/core/SceneElement.h"

namespace app {

class RandomSkinController : public SceneElement {
 public:
  std::vector<std::string> skinNames;  // in shuffled order
  std::int32_t index = 0;              // the next name to hand out

  // The same names in a random order, every order equally likely (duplicates stay
  // duplicates); `names` is left as it is.
  std::vector<std::string> Randomize(const std::vector<std::string>& names);
  // skinNames[index], then index moves on, back to 0 after the last name. An empty list (the
  // resource could not be read) gives the empty name.
  std::string next();

  // Makes the shuffles repeatable, for tests.
  void Seed(std::uint32_t seed) { random_.seed(seed); }

 protected:
  void OnStart() override;

 private:
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace app
