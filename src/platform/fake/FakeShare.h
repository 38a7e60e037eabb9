#pragma once
// Sharing for tests: records each hand-over with the file's bytes as they were at that moment,
// and succeeds unless told to fail.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Share.h"

namespace platform {

class FakeShare : public Share {
 public:
  struct Record {
    std::filesystem::path file;
    std::string subject, text;
    std::vector<std::uint8_t> bytes;  // the file's content when it was handed over
  };

  engine::Status ShareFile(const std::filesystem::path& file, const std::string& subject,
                           const std::string& text) override;

  // Later hand-overs fail with this reason; empty: they succeed.
  std::string fail;
  const std::vector<Record>& shares() const { return shares_; }

 private:
  std::vector<Record> shares_;
};

}  // namespace platform
