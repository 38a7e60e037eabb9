#pragma once
// The rate-this-app prompt: counts the app's starts in the stored settings and, on every third
// start (3, 6, 9, ...), shows its panel until the user has accepted once; accepting opens the
// app's own store page. BuildPromotion makes it (on its own object under the controllers) with
// the panel, a covering screen hidden at start, whose buttons call ConfirmRate and
// HideRateCanvas. The count grows on every start, with or without the prompt; only ConfirmRate
// sets the rated flag, and nothing clears it; closing the panel changes nothing stored.
#include <cstdint>

#include "app/core/SceneElement.h"

namespace engine {
class GameObject;
}

namespace app {

class RatingController : public SceneElement {
 public:
  static constexpr const char* KEY_RATED = "KEY_BOOL_RATED";
  static constexpr const char* KEY_GAME_PLAYED = "KEY_LONG_GAME_PLAYED";

  engine::GameObject* rateCanvas = nullptr;  // the prompt; set in the scene

  void ShowRateCanvas();
  // The panel's close button; also the end of ConfirmRate.
  void HideRateCanvas();
  // The panel's rate button: records the acceptance, hides the panel, opens the store page.
  void ConfirmRate();

 protected:
  // Counts this start, logs "PLAYED: n, RATED: True|False", and shows the panel on every
  // third start while not rated.
  void OnStart() override;

 private:
  bool Rated();
  std::int64_t TimesPlayed();
};

}  // namespace app
