#pragma once
// Stored key/value settings that outlive the run: the app's preferences and the outside
// addresses it talks to. The app reads and writes them through this interface; main picks the
// implementation (a file on the desktop, memory in tests).
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A key holds one value, a string or an integer. Setting a key replaces its value whatever
// its kind; asking for the other kind answers nullopt.
class Settings {
 public:
  virtual ~Settings() = default;

  virtual std::optional<std::string> GetString(const std::string& key) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual std::optional<std::int64_t> GetInt(const std::string& key) const = 0;
  virtual void SetInt(const std::string& key, std::int64_t value) = 0;
  virtual bool Has(const std::string& key) const = 0;
  virtual void Remove(const std::string& key) = 0;
};

}  // namespace platform
