#pragma once
// Shared-storage access where the platform wants it asked for at run time (Android below level
// 33): at start it asks for the write and the read permission, and in every GUI pass it keeps a
// dialog of the app's own on screen while either is missing, write first; each dialog's button
// asks again. On level 33 and later it does nothing; on other platforms (the desktop) it only
// writes its log line at start. Built by BuildPermissions with its two dialogs; the answers come
// from services.permissions, read afresh on every pass.
#include <cstdint>

#include "app/core/SceneElement.h"

namespace engine {
class GameObject;
}
namespace platform {
class Permissions;
}

namespace app {

class PermissionController : public SceneElement {
 public:
  engine::GameObject* dialogWrite = nullptr;  // covering screens, hidden at start
  engine::GameObject* dialogRead = nullptr;
  // The platform level, read at creation; 0 until then.
  std::int32_t androidVersion = 0;

  // Bound to the write and read dialogs' buttons; also used at start.
  void RequestWritePermission();
  void RequestReadPermission();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnGui() override;

 private:
  platform::Permissions* permissions() const;
  // Opens or closes `dialog` through the screen stack, when it is not so already.
  void Show(engine::GameObject* dialog, bool shown);
};

}  // namespace app
