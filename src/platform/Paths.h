#pragma once
// Where the app keeps its files on the desktop, after the XDG base directories. main resolves
// the folders once and hands them to the services that store things (settings, skins, cache,
// exported pictures).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/Status.h"

namespace platform {

struct AppFolders {
  std::filesystem::path data;      // skins the user made
  std::filesystem::path cache;     // downloads that can be fetched again
  std::filesystem::path config;    // settings
  std::filesystem::path pictures;  // where exports go, outside the app's own folders
};

// Looks up an environment variable; nullopt when unset. Injected everywhere: the process's own
// environment is read in one place (app::ProcessEnvironment, CommandLine.cpp), and tests pose
// any environment without touching it.
using EnvLookup = std::function<std::optional<std::string>(const char*)>;

// data/cache/config are <base>/<appName>, with the base from $XDG_DATA_HOME, $XDG_CACHE_HOME,
// $XDG_CONFIG_HOME or the usual folders under the home. pictures is XDG_PICTURES_DIR from
// user-dirs.dirs, or ~/Pictures. Creates nothing.
AppFolders ResolveAppFolders(const std::string& appName, const EnvLookup& env);

// The app's assets folder: `given` (--assets) when set, else $VEXELBRUSH_ASSETS when set, else
// the folder an installed app carries beside its binary (<executable>/../share/vexelbrush) when
// it exists, else `builtIn` (the checkout's assets/ of a build run in place).
std::filesystem::path FindAssetFolder(const std::string& given,
                                      const std::filesystem::path& executable,
                                      const std::filesystem::path& builtIn, const EnvLookup& env);

// The running program's own file (from /proc/self/exe); empty where the system cannot say.
std::filesystem::path ExecutablePath();

// Creates the folder and any missing parents; fine if it already exists.
engine::Status EnsureDir(const std::filesystem::path& folder);

}  // namespace platform
