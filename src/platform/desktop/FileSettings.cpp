#include "platform/desktop/FileSettings.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

namespace platform {
namespace fs = std::filesystem;
using engine::log::Escaped;  // keys, values and paths come from the disk and the environment
using nlohmann::json;

namespace {

// Settings are a few hundred bytes; the cap keeps a stray huge file from eating memory.
constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;

}  // namespace

FileSettings::FileSettings(fs::path configFolder)
    : folder_(std::move(configFolder)), file_(folder_ / "settings.json") {
  Load();
}

void FileSettings::Load() {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file_, ec))) return;  // first run: nothing stored yet

  keepOldFileAside_ = true;
  const auto fail = [&](const std::string& reason) {
    engine::log::Error("Settings: cannot read {}: {}; starting empty", Escaped(file_.string()),
                       Escaped(reason));
  };
  std::vector<std::uint8_t> bytes;
  const engine::Status read = ReadFile(file_, bytes, kMaxSettingsBytes);
  if (!read.ok()) {
    // The message already names the file.
    engine::log::Error("Settings: {}; starting empty", Escaped(read.message()));
    return;
  }

  json root;
  try {
    root = json::parse(bytes.begin(), bytes.end());
  } catch (const json::exception& e) {
    return fail(e.what());
  }
  if (!root.is_object()) return fail("not a JSON object");
  // An object that holds neither of our sections is some other program's file (or a hand-made
  // one of another shape): taking it as empty settings would overwrite it at the first save.
  // An empty object has nothing to lose.
  if (!root.empty() && !root.contains("strings") && !root.contains("ints"))
    return fail("not a settings file of ours (neither \"strings\" nor \"ints\")");

  // Take in every entry of the right kind and report the rest, rather than losing all the
  // settings to one bad entry.
  bool skipped = false;
  const auto section = [&](const char* name) -> const json* {
    const auto it = root.find(name);
    if (it == root.end()) return nullptr;
    if (it->is_object()) return &*it;
    engine::log::Error("Settings: {}: \"{}\" is not an object; ignoring it",
                       Escaped(file_.string()), name);
    skipped = true;
    return nullptr;
  };
  if (const json* strings = section("strings")) {
    for (const auto& [key, value] : strings->items()) {
      if (value.is_string()) {
        values_.SetString(key, value.get<std::string>());
      } else {
        engine::log::Error("Settings: {}: ignoring \"{}\", not a string", Escaped(file_.string()),
                           Escaped(key));
        skipped = true;
      }
    }
  }
  if (const json* ints = section("ints")) {
    for (const auto& [key, value] : ints->items()) {
      // Unsigned values past the int64 range would wrap; they are refused with the rest.
      if (value.is_number_integer() && !value.is_number_unsigned()) {
        values_.SetInt(key, value.get<std::int64_t>());
      } else if (value.is_number_unsigned() &&
                 value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
        values_.SetInt(key, static_cast<std::int64_t>(value.get<std::uint64_t>()));
      } else {
        engine::log::Error("Settings: {}: ignoring \"{}\", not a 64-bit integer",
                           Escaped(file_.string()), Escaped(key));
        skipped = true;
      }
    }
  }
  // Members we do not know (a later version's) go back into the file as they were.
  for (const auto& [key, value] : root.items())
    if (key != "strings" && key != "ints") others_[key] = value;
  keepOldFileAside_ = skipped;
}

void FileSettings::Save() {
  json strings = json::object();
  json ints = json::object();
  for (const auto& [key, value] : values_.values()) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      strings[key] = *text;
    } else {
      ints[key] = std::get<std::int64_t>(value);
    }
  }
  json root = others_;
  root["strings"] = std::move(strings);
  root["ints"] = std::move(ints);
  // Keys and values come from anywhere (typed text, the network); bytes that are not UTF-8
  // are stored as U+FFFD instead of making the whole save throw.
  const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

  if (const engine::Status made = EnsureDir(folder_); !made.ok()) {
    engine::log::Error("Settings: cannot save: {}", Escaped(made.message()));
    return;
  }
  if (keepOldFileAside_) {
    fs::path aside;
    if (const engine::Status kept = KeepAside(file_, aside); !kept.ok()) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(file_, ec))) {
        // Saving now would overwrite the only copy of what the user had.
        engine::log::Error("Settings: cannot save: {}", Escaped(kept.message()));
        return;
      }
    } else {
      engine::log::Info("Settings: kept the file it could not use as {}", Escaped(aside.string()));
    }
    keepOldFileAside_ = false;
  }
  if (const engine::Status written = WriteFileAtomic(file_, text); !written.ok()) {
    engine::log::Error("Settings: cannot save: {}; the file keeps its earlier values",
                       Escaped(written.message()));
  }
}

std::optional<std::string> FileSettings::GetString(const std::string& key) const {
  return values_.GetString(key);
}

void FileSettings::SetString(const std::string& key, const std::string& value) {
  if (values_.GetString(key) == value) return;
  values_.SetString(key, value);
  Save();
}

std::optional<std::int64_t> FileSettings::GetInt(const std::string& key) const {
  return values_.GetInt(key);
}

void FileSettings::SetInt(const std::string& key, std::int64_t value) {
  if (values_.GetInt(key) == value) return;
  values_.SetInt(key, value);
  Save();
}

bool FileSettings::Has(const std::string& key) const { return values_.Has(key); }

void FileSettings::Remove(const std::string& key) {
  if (!values_.Has(key)) return;
  values_.Remove(key);
  Save();
}

}  // namespace platform
