#include "app/services/AdController.h"

namespace app {

void AdController::LoadCrossedPromotionBannerAd() {}

}  // namespace app
