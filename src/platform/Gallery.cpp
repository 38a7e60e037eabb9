#include "platform/Gallery.h"

#include <vector>

#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "platform/FileIo.h"

namespace platform {

engine::Status ReadImageFile(const std::string& path, engine::Image& out, engine::PngSize* header,
                             std::vector<engine::PngText>* texts) {
  // ReadFile refuses what is not a regular file and anything over the cap before reading, so a
  // FIFO cannot hang the frame loop and a 2 GB file is not read at all.
  std::vector<std::uint8_t> bytes;
  if (engine::Status s = ReadFile(path, bytes, engine::kMaxPngFileBytes); !s) return s;
  if (header) (void)engine::ReadPngHeader(bytes, *header);
  if (engine::Status s = engine::DecodePng(bytes, out, {}, texts); !s)
    return engine::Status::Invalid(path + ": " + s.message());
  return engine::Status::Ok();
}

}  // namespace platform
