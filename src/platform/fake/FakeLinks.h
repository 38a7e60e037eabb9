#pragma once
// Opening addresses for tests: records every address it is asked to open, in order, and
// succeeds unless told to fail.
#include <string>
#include <vector>

#include "platform/Links.h"

namespace platform {

class FakeLinks : public Links {
 public:
  engine::Status OpenUrl(const std::string& url) override {
    opened.push_back(url);
    if (!fail.empty()) return engine::Status::Io(fail);
    return engine::Status::Ok();
  }

  std::vector<std::string> opened;
  // Later openings fail with this reason; empty: they succeed.
  std::string fail;
};

}  // namespace platform
