#pragma once
// The platform's level and its run-time permissions, for PermissionController, which asks for
// shared-storage access where the platform wants that asked. main picks
// platform/desktop/DesktopPermissions, tests platform/fake/FakePermissions; an Android build
// answers from the system.
#include <cstdint>
#include <string>

namespace platform {

// The permissions by their Android names.
inline constexpr const char* kWriteExternalStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
inline constexpr const char* kReadExternalStorage = "android.permission.READ_EXTERNAL_STORAGE";

class Permissions {
 public:
  virtual ~Permissions() = default;

  virtual bool IsAndroid() const = 0;
  // The static field "SDK_INT" of "android.os.Build$VERSION"; 0 where there is none.
  virtual std::int32_t PlatformLevel() const = 0;
  virtual bool IsGranted(const std::string& permission) const = 0;
  // Asks the system, which shows its own prompt and answers later (IsGranted then tells); the
  // answer is not awaited.
  virtual void Request(const std::string& permission) = 0;
};

}  // namespace platform
