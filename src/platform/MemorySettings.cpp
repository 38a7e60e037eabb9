/*
 * Keeps settings in one map from key to a string-or-integer variant, so the last write decides a
 * key's kind as well as its value.
 */
#include "platform/MemorySettings.h"

namespace platform {

std::optional<std::string> MemorySettings::GetString(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // The kind must match, nothing is converted: after SetInt("a", 5), GetString("a") gives nullopt
  // although Has("a") is true.
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::nullopt;
}

void MemorySettings::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
}

std::optional<std::int64_t> MemorySettings::GetInt(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* number = std::get_if<std::int64_t>(&it->second)) return *number;
  return std::nullopt;
}

void MemorySettings::SetInt(const std::string& key, std::int64_t value) { values_[key] = value; }

bool MemorySettings::Has(const std::string& key) const { return values_.count(key) != 0; }

void MemorySettings::Remove(const std::string& key) { values_.erase(key); }

}  // namespace platform
