/*
 * Builds the picture list in two steps: Collect gathers candidates with their times from the
 * pictures folder and then from the album, and ListPictureFiles sorts them together and cuts the
 * result. File system errors are taken as error codes, so an entry or folder that cannot be read
 * shortens the list and the rest is still offered.
 */
#include "app/screens/picker/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

namespace app {

namespace fs = std::filesystem;

namespace {

// A folder of many thousand files is read this far and no further, so opening the list
// never stalls the editor for long.
constexpr std::size_t kMaxEntriesRead = 10000;

struct Found {
  PictureFile file;
  fs::file_time_type time;
};

bool IsPng(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

// Appends to `out`, so two calls can fill one list. The read limit counts every entry, PNG or not,
// and starts anew with each call. An error on opening or stepping ends the walk and keeps what was
// found so far.
void Collect(const fs::path& folder, const std::string& prefix, std::vector<Found>& out) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  std::size_t read = 0;
  for (; !ec && it != fs::directory_iterator() && read < kMaxEntriesRead; it.increment(ec)) {
    ++read;
    const fs::directory_entry& entry = *it;
    std::error_code statEc;
    // symlink_status describes the link itself and not its target, so a link to a PNG is no
    // regular file here and is skipped.
    if (!fs::is_regular_file(entry.symlink_status(statEc)) || statEc) continue;
    if (!IsPng(entry.path())) continue;
    std::error_code timeEc;
    const fs::file_time_type time = entry.last_write_time(timeEc);
    // A file whose time cannot be read gets the earliest time there is, which sorts it behind the
    // dated ones but keeps it listed.
    out.push_back({{prefix + entry.path().filename().string(), entry.path()},
                   timeEc ? fs::file_time_type::min() : time});
  }
}

}  // namespace

std::vector<PictureFile> ListPictureFiles(const fs::path& pictures, const std::string& album,
                                          std::size_t max) {
  std::vector<Found> found;
  if (pictures.empty()) return {};
  Collect(pictures, "", found);
  std::error_code ec;
  const fs::path albumFolder = pictures / album;
  if (!album.empty() && fs::is_directory(fs::symlink_status(albumFolder, ec)))
    Collect(albumFolder, album + "/", found);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.time != b.time) return a.time > b.time;
    return a.file.name < b.file.name;
  });
  std::vector<PictureFile> out;
  // The cut comes after the sort, so a recent album file can push out an older one from the
  // pictures folder.
  for (std::size_t i = 0; i < found.size() && i < max; ++i) out.push_back(std::move(found[i].file));
  return out;
}

}  // namespace app
