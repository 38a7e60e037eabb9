#pragma once
// The app's own resources by name, read from the asset folder that the app hands in at start
// (its assets/ directory). The character takes its default skins from here ("Skins/steve",
// "Skins/blank", "Skins/empty"), the file and download paths take their scratch images
// ("Skins/disk_tmp", "Skins/internet_tmp"), and the catalogue and random-skin controllers read
// their name lists ("catalog", "skins_list").
//
// Images are loaded once and shared: every LoadImage of a name returns the same instance, and a
// caller may change it (scratch images are overwritten by each decode). Failures return nothing
// and are logged through spdlog's default logger; they are not cached, so a fixed file is picked
// up on the next call. Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/image/AssetLimits.h"
#include "engine/image/Image.h"

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path assetDir);

  // <assetDir>/<name>.png, decoded once. nullptr (and one error line in the log) when the name
  // is refused, the file is missing or not a valid PNG, or the image is larger than
  // AssetLimits allows for its kind.
  std::shared_ptr<Image> LoadImage(const std::string& name);

  // The whole of <assetDir>/<name>.txt, bytes as stored. nullopt (and an error in the log) when
  // the name is refused or the file cannot be read.
  std::optional<std::string> LoadText(const std::string& name);

  // <assetDir>/<name><extension> (extension with its dot, e.g. ".wav"), for resources that other
  // services open themselves, such as sounds. nullopt when the name is refused.
  std::optional<std::filesystem::path> PathOf(const std::string& name,
                                              const std::string& extension) const;

  const std::filesystem::path& assetDir() const { return assetDir_; }

  // Names are fixed strings of the app, but a name that could leave the asset folder is still
  // refused: empty, absolute, containing "..", a backslash or a NUL byte.
  static bool IsSafeName(const std::string& name);

 private:
  std::filesystem::path assetDir_;
  std::map<std::string, std::shared_ptr<Image>> images_;
};

}  // namespace engine
