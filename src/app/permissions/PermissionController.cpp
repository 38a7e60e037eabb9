#include "app/permissions/PermissionController.h"

#include "app/core/Scene.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/Permissions.h"

namespace app {

namespace {
// The first level at which shared storage needs no run-time permission.
constexpr std::int32_t kLastAskingLevel = 32;
}  // namespace

platform::Permissions* PermissionController::permissions() const {
  return scene().services().permissions;
}

void PermissionController::OnCreate() {
  if (platform::Permissions* p = permissions()) androidVersion = p->PlatformLevel();
}

void PermissionController::OnStart() {
  platform::Permissions* p = permissions();
  if (!p || !p->IsAndroid()) {
    engine::log::Info("Not running on android. No need to check for permission.");
    return;
  }
  if (androidVersion > kLastAskingLevel) {
    engine::log::Info("After android 33. No need to ask for permission.");
    return;
  }
  engine::log::Info("Start asking for permission.");
  if (!p->IsGranted(platform::kWriteExternalStorage)) RequestWritePermission();
  if (!p->IsGranted(platform::kReadExternalStorage)) RequestReadPermission();
}

void PermissionController::OnGui() {
  platform::Permissions* p = permissions();
  // Elsewhere than on Android there is no level to read and nothing to ask, and on level 33
  // and later nothing to show: the pass is left for good.
  if (!p || !p->IsAndroid() || androidVersion > kLastAskingLevel) {
    engine::Component::OnGui();
    return;
  }
  if (!p->IsGranted(platform::kWriteExternalStorage)) {
    Show(dialogWrite, true);
    return;
  }
  Show(dialogWrite, false);
  if (!p->IsGranted(platform::kReadExternalStorage)) {
    Show(dialogRead, true);
    return;
  }
  Show(dialogRead, false);
}

void PermissionController::Show(engine::GameObject* dialog, bool shown) {
  if (!dialog) return;
  ScreenStack& screens = scene().screens();
  if (shown && !screens.IsOpen(*dialog)) screens.Open(*dialog);
  if (!shown && (screens.IsOpen(*dialog) || dialog->activeSelf())) screens.Close(*dialog);
}

void PermissionController::RequestWritePermission() {
  if (platform::Permissions* p = permissions()) p->Request(platform::kWriteExternalStorage);
}

void PermissionController::RequestReadPermission() {
  if (platform::Permissions* p = permissions()) p->Request(platform::kReadExternalStorage);
}

}  // namespace app
