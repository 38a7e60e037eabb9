#pragma once
// Platform level and permissions for tests: the platform (the desktop unless told Android), its
// level and the granted permissions are set by the test; requests are recorded and change
// nothing until the test grants, as the system answers later.
#include <set>
#include <string>
#include <vector>

#include "platform/Permissions.h"

namespace platform {

class FakePermissions : public Permissions {
 public:
  bool IsAndroid() const override { return android; }
  std::int32_t PlatformLevel() const override { return level; }
  bool IsGranted(const std::string& permission) const override {
    return granted.count(permission) > 0;
  }
  void Request(const std::string& permission) override { requests.push_back(permission); }

  bool android = false;
  std::int32_t level = 0;
  std::set<std::string> granted;
  std::vector<std::string> requests;  // in the order asked
};

}  // namespace platform
