#include "app/services/RatingController.h"

#include <string>

#include "app/core/Addresses.h"
#include "app/core/Scene.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/Links.h"

namespace app {

void RatingController::OnStart() {
  // The count is stored as it is read plus one; a count at the top of its range stays there
  // rather than wrapping to a negative number.
  const std::int64_t stored = TimesPlayed();
  const std::int64_t played = stored < INT64_MAX ? stored + 1 : stored;
  const bool rated = Rated();
  engine::log::Info("PLAYED: {}, RATED: {}", played, rated ? "True" : "False");
  scene().SaveLong(KEY_GAME_PLAYED, played);
  if (!Rated() && played % 3 == 0) ShowRateCanvas();
}

void RatingController::ShowRateCanvas() {
  if (rateCanvas) scene().screens().Open(*rateCanvas);
}

void RatingController::HideRateCanvas() {
  if (rateCanvas) scene().screens().Close(*rateCanvas);
}

void RatingController::ConfirmRate() {
  Scene& root = scene();
  root.SaveBool(KEY_RATED, true);
  HideRateCanvas();
  const AppServices& services = root.services();
  const std::string link = Addresses::StoreLink(services.addresses.appId);
  if (!services.links) {
    engine::log::Info("Rating: no way to open {}", link);
    return;
  }
  // What the store does with it is not observed; a refusal is only logged.
  if (engine::Status s = services.links->OpenUrl(link); !s)
    engine::log::Error("Rating: {} not opened: {}", link, engine::log::Escaped(s.message()));
}

bool RatingController::Rated() { return scene().LoadBool(KEY_RATED); }

std::int64_t RatingController::TimesPlayed() { return scene().LoadLong(KEY_GAME_PLAYED); }

}  // namespace app
