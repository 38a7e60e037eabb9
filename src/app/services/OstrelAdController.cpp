#include "app/services/OstrelAdController.h"

namespace app {

OstrelAdController* OstrelAdController::instance = nullptr;

OstrelAdController::~OstrelAdController() {
  if (instance == this) instance = nullptr;
}

void OstrelAdController::OnCreate() {
  if (!instance) instance = this;
}

void OstrelAdController::ShowAd() {
  appIndex_ = 0;
  CheckAppInstalled();
}

void OstrelAdController::CheckAppInstalled() {}
void OstrelAdController::ShowAdPanel() {}
void OstrelAdController::CloseAdPanel() {}
void OstrelAdController::GoToAppLink() {}

}  // namespace app
