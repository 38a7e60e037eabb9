#pragma once
// The user's pictures ("the gallery"): picking an image file to load as a skin, reading a
// picked file, and saving an exported skin into an album of the pictures folder. The character
// calls it (Character::LoadSkinGallery, SaveGallery); main picks platform/desktop/DesktopGallery,
// tests platform/fake/FakeGallery.
//
// The contract, which every implementation keeps:
//  1. PickImage and SaveImage return at once; their callbacks never come from inside the call,
//     but from a later Poll(), on the thread that polls (the main thread, once a frame).
//  2. A pick ends in exactly one callback: the chosen path, or nullopt when the user cancelled,
//     another pick was still open, or no picker could be shown (a log line then says why).
//  3. A save never replaces a file: when the name is taken, "-1", "-2", ... goes before the
//     extension ("Skin42.png" taken: "Skin42-1.png"), so the album keeps every exported copy.
//     Its callback says whether it worked and gives the path written, or the reason.
//     SaveNumberedImage takes the first free name of a numbered series instead ("Render1.png",
//     "Render2.png", ...), and never replaces a file either.
//  4. Destroying the service drops whatever has not been delivered, without callbacks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Status.h"

namespace engine {
class Image;
struct PngSize;
struct PngText;
}  // namespace engine

namespace platform {

// Reads and decodes the image file at `path`: a regular file (no folder, FIFO or device) of at
// most engine::kMaxPngFileBytes holding a PNG within the decoder's limits. Anything else fails
// with the reason, and `out` stays as it was. For every file the user hands over (picked,
// dropped, named, found in the game's folder) and the autosave. With `header`, the size in the
// file's PNG header is put there whenever the header reads, even when the decode fails (an
// image over the decoder's limits), so that the caller can tell a skin of a wrong size from a
// broken file. With `texts`, the file's tEXt chunks are put there (DecodePng).
engine::Status ReadImageFile(const std::string& path, engine::Image& out,
                             engine::PngSize* header = nullptr,
                             std::vector<engine::PngText>* texts = nullptr);

using PickCallback = std::function<void(std::optional<std::string> path)>;
// success; on success the path of the new file, on failure the reason.
using SaveCallback = std::function<void(bool success, std::string arg)>;

class Gallery {
 public:
  virtual ~Gallery() = default;

  // `title` may be empty (the picker's own then); `mimeType` filters what is offered
  // ("image/*").
  virtual void PickImage(const std::string& title, const std::string& mimeType,
                         PickCallback done) = 0;
  // Saves encoded image bytes as `fileName` in the album folder `album` of the pictures.
  virtual void SaveImage(std::vector<std::uint8_t> bytes, const std::string& album,
                         const std::string& fileName, SaveCallback done) = 0;
  // The same under the first free name `prefix` + N + `extension`, N = 1, 2, ... (see 3.).
  virtual void SaveNumberedImage(std::vector<std::uint8_t> bytes, const std::string& album,
                                 const std::string& prefix, const std::string& extension,
                                 SaveCallback done) = 0;
  // Reads a picked file: ReadImageFile, the same for every implementation.
  engine::Status LoadImageAtPath(const std::string& path, engine::Image& out) const {
    return ReadImageFile(path, out);
  }
  // Delivers what has finished (see 1.).
  virtual void Poll() = 0;
  // Whether PickImage can show a chooser at all; where it cannot, the app offers its own list.
  virtual bool HasChooser() const { return true; }
};

}  // namespace platform
