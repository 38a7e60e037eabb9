#pragma once
// The desktop's stored settings: a JSON file, settings.json in the config folder, read once
// when main creates it and rewritten whole (atomically) after every change. The file is an
// object with a "strings" and an "ints" object; members of the top object that we do not
// know are written back as they were. A file that cannot be read, or that is not ours (not an
// object, an object with neither section, a section or entry of the wrong kind) is reported
// in the log and whatever could be taken in is kept; before the first save the file is moved
// aside to settings.json.bad-<UTC time> (platform::KeepAside), so nothing the user had is
// destroyed.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/MemorySettings.h"
#include "platform/Settings.h"

namespace platform {

class FileSettings : public Settings {
 public:
  explicit FileSettings(std::filesystem::path configFolder);

  std::optional<std::string> GetString(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;
  std::optional<std::int64_t> GetInt(const std::string& key) const override;
  void SetInt(const std::string& key, std::int64_t value) override;
  bool Has(const std::string& key) const override;
  void Remove(const std::string& key) override;

  const std::filesystem::path& path() const { return file_; }

 private:
  void Load();
  void Save();

  std::filesystem::path folder_;
  std::filesystem::path file_;
  MemorySettings values_;
  nlohmann::json others_ = nlohmann::json::object();  // top-level members not ours
  // Set when the file on disk held something we could not take in: saving would drop it.
  bool keepOldFileAside_ = false;
};

}  // namespace platform
