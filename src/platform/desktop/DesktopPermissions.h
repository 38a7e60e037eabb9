#pragma once
// The desktop's answers for PermissionController: not Android, no platform level, and no
// run-time permissions (the user's files are the app's to read and write as the system allows),
// so nothing is ever asked. main hands it to the app as services.permissions.
#include "platform/Permissions.h"

namespace platform {

class DesktopPermissions : public Permissions {
 public:
  bool IsAndroid() const override { return false; }
  std::int32_t PlatformLevel() const override { return 0; }
  bool IsGranted(const std::string&) const override { return true; }
  void Request(const std::string&) override {}
};

}  // namespace platform
