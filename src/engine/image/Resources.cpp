#include "engine/image/Resources.h"

#include <spdlog/spdlog.h>

#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/image/Png.h"

namespace engine {

namespace {

// Text resources are short name lists; anything near this size is not ours.
constexpr std::size_t kMaxTextBytes = std::size_t{4} << 20;

}  // namespace

Resources::Resources(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {}

bool Resources::IsSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find("..") != std::string::npos) return false;
  if (name.find('\\') != std::string::npos) return false;
  if (name.find('\0') != std::string::npos) return false;
  return true;
}

std::optional<std::filesystem::path> Resources::PathOf(const std::string& name,
                                                       const std::string& extension) const {
  if (!IsSafeName(name) || !IsSafeName("x" + extension)) return std::nullopt;
  return assetDir_ / (name + extension);
}

std::shared_ptr<Image> Resources::LoadImage(const std::string& name) {
  if (auto it = images_.find(name); it != images_.end()) return it->second;

  const auto path = PathOf(name, ".png");
  if (!path) {
    spdlog::error("Resources: refused image name \"{}\"", log::Escaped(name));
    return nullptr;
  }
  const int side = AssetLimits::ImageSideFor(name);
  // The header alone tells an oversized image, before the file is read or decoded. A file
  // whose header cannot be read goes on to the load below, which says what is wrong with it.
  std::uint32_t width = 0, height = 0;
  if (PeekPngSize(path->string(), width, height) &&
      (width > static_cast<std::uint32_t>(side) || height > static_cast<std::uint32_t>(side))) {
    spdlog::error(
        "Resources: image \"{}\" is {}x{}, larger than the {}x{} allowed for it; not "
        "loaded",
        name, width, height, side, side);
    return nullptr;
  }
  PngLimits limits;
  limits.maxWidth = side;
  limits.maxHeight = side;
  auto image = std::make_shared<Image>();
  std::vector<std::uint8_t> bytes;
  if (Status st = LoadPngFile(path->string(), *image, limits, &bytes); !st) {
    spdlog::error("Resources: cannot load image \"{}\": {}", name, log::Escaped(st.message()));
    return nullptr;
  }
  // The file as read is the image's maker, decoded again as it just was: a few KiB of PNG
  // where the pixels take tens. Until someone reads them (the renderer, for an icon's texture;
  // the character, for a skin) the image keeps only that, so start-up leaves no buffer behind
  // per icon, and a drawn icon holds its texture alone.
  image->SetPixelMaker(std::make_shared<const Image::PixelMaker>([png = std::move(bytes), limits] {
    Image again;
    DecodePng(png, again, limits);
    std::vector<std::uint8_t> pixels(again.data(), again.data() + again.sizeInBytes());
    return pixels;
  }));
  image->DropPixels();
  images_.emplace(name, image);
  return image;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  const auto path = PathOf(name, ".txt");
  if (!path) {
    spdlog::error("Resources: refused text name \"{}\"", log::Escaped(name));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  if (Status st = ReadFileCapped(path->string(), kMaxTextBytes, bytes); !st) {
    spdlog::error("Resources: cannot load text \"{}\": {}", name, log::Escaped(st.message()));
    return std::nullopt;
  }
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace engine
