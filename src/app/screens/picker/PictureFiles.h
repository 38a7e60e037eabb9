#pragma once
// The PNG images that the in-app image list offers when the desktop has no file chooser: the
// ones right in the pictures folder and in its album folder, newest first. ImagePickerCanvas
// calls it each time the list opens.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct PictureFile {
  std::string name;  // as listed: "a.png", or "<album>/a.png" for the album's
  std::filesystem::path path;
};

// Only regular files ending in ".png" (any case) count; links are never followed, neither a
// linked file nor a linked album folder, so the list stays inside the folder. At most `max`,
// newest first (then by name); a missing or unreadable folder gives none.
std::vector<PictureFile> ListPictureFiles(const std::filesystem::path& pictures,
                                          const std::string& album, std::size_t max);

}  // namespace app
