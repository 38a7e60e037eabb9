#pragma once
// Settings kept in memory for the life of the object. Tests use it in place of the stored
// settings; FileSettings keeps its working copy in one.
#include <map>
#include <variant>

#include "platform/Settings.h"

namespace platform {

class MemorySettings : public Settings {
 public:
  using Value = std::variant<std::string, std::int64_t>;

  std::optional<std::string> GetString(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  std::optional<std::int64_t> GetInt(const std::string& key) const override;
  void SetInt(const std::string& key, std::int64_t value) override;
  bool Has(const std::string& key) const override;
  void Remove(const std::string& key) override;

  const std::map<std::string, Value>& values() const { return values_; }

 private:
  std::map<std::string, Value> values_;
};

}  // namespace platform
