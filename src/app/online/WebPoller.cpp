/*
 * Keeps a pointer to the scene's services and polls their current web service each frame.
 */
#include "app/online/WebPoller.h"

#include "app/core/Scene.h"
#include "platform/Web.h"

namespace app {

void WebPoller::OnCreate() { services_ = &scene().services(); }

void WebPoller::OnUpdate() {
  if (platform::Web* web = services_->web) web->Poll();
}

}  // namespace app
