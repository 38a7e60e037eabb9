#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/FileIo.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// user-dirs.dirs is a few lines; anything much bigger is not the file we are looking for.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

// The XDG rules say a relative value is invalid and must be ignored, as must an empty one.
std::optional<fs::path> AbsoluteVar(const EnvLookup& env, const char* name) {
  const auto value = env(name);
  if (!value || value->empty() || (*value)[0] != '/') return std::nullopt;
  return fs::path(*value);
}

fs::path HomeFolder(const EnvLookup& env) {
  if (auto home = AbsoluteVar(env, "HOME")) return *home;
  // No usable $HOME (some service managers clear it): ask the user database.
  std::vector<char> buffer(16 * 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return fs::path(found->pw_dir);
  }
  std::error_code ec;
  return fs::temp_directory_path(ec);
}

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// A value in user-dirs.dirs is shell-quoted: "$HOME/Pictures" or "/abs/path", with \" \\ \$
// escapes. Other forms are not allowed by the format, so they are ignored.
std::optional<fs::path> ParseUserDir(std::string_view raw, const fs::path& home) {
  std::string value;
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
    raw = raw.substr(1, raw.size() - 2);
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
      value += raw[i];
    }
  } else {
    value = std::string(raw);
  }
  constexpr std::string_view kHome = "$HOME";
  if (value.rfind(kHome, 0) == 0 && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
    const std::string rest = value.substr(kHome.size());
    const auto relative = rest.find_first_not_of('/');
    return relative == std::string::npos ? home : home / rest.substr(relative);
  }
  if (!value.empty() && value[0] == '/') return fs::path(value);
  return std::nullopt;
}

std::optional<fs::path> PicturesFromUserDirs(const fs::path& configBase, const fs::path& home) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFile(configBase / "user-dirs.dirs", bytes, kMaxUserDirsBytes).ok()) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  std::optional<fs::path> pictures;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    // As in the shell that the file is written for, the last assignment wins.
    if (line.rfind(kKey, 0) == 0) {
      if (auto parsed = ParseUserDir(Trim(line.substr(kKey.size())), home)) pictures = parsed;
    }
    start = end + 1;
  }
  return pictures;
}

}  // namespace

AppFolders ResolveAppFolders(const std::string& appName, const EnvLookup& env) {
  const fs::path home = HomeFolder(env);
  const fs::path dataBase = AbsoluteVar(env, "XDG_DATA_HOME").value_or(home / ".local/share");
  const fs::path cacheBase = AbsoluteVar(env, "XDG_CACHE_HOME").value_or(home / ".cache");
  const fs::path configBase = AbsoluteVar(env, "XDG_CONFIG_HOME").value_or(home / ".config");

  AppFolders folders;
  folders.data = dataBase / appName;
  folders.cache = cacheBase / appName;
  folders.config = configBase / appName;
  folders.pictures = PicturesFromUserDirs(configBase, home).value_or(home / "Pictures");
  return folders;
}

engine::Status EnsureDir(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    return engine::Status::Io("cannot create folder " + folder.string() + ": " + ec.message());
  }
  // create_directories accepts an existing path without saying what it is.
  if (!fs::is_directory(folder, ec)) {
    return engine::Status::Io("cannot create folder " + folder.string() +
                              ": a file of that name is in the way");
  }
  return engine::Status::Ok();
}

fs::path FindAssetFolder(const std::string& given, const fs::path& executable,
                         const fs::path& builtIn, const EnvLookup& env) {
  if (!given.empty()) return given;
  if (const auto variable = env("VEXELBRUSH_ASSETS"); variable && !variable->empty())
    return *variable;
  if (!executable.empty()) {
    // bin/vexelbrush -> share/vexelbrush, wherever the prefix was moved to.
    const fs::path installed = executable.parent_path().parent_path() / "share" / "vexelbrush";
    std::error_code ec;
    if (fs::is_directory(installed, ec)) return installed.lexically_normal();
  }
  return builtIn;
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

}  // namespace platform
