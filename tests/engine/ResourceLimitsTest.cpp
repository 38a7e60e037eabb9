// Resources against a scratch asset folder of oversized images: each kind has its own size cap,
// and an image over it is refused from its header alone, with one log line that names it, its
// size and the cap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/image/Png.h"
#include "engine/image/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A PNG file that is only a signature and an IHDR claiming `w` x `h`: enough for the size
// check, and cheap where a real image of that size would take a 64 MiB encode. Decoding it
// would fail as truncated, so only the header check can give the "larger than" line.
std::string PngHeaderOnly(std::uint32_t w, std::uint32_t h) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  auto be32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
  };
  be32(13);
  bytes += "IHDR";
  be32(w);
  be32(h);
  bytes += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  be32(0);                                          // CRC: never reached
  return bytes;
}

void WritePng(const fs::path& path, int w, int h) {
  Image img(w, h);
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(EncodePng(img, png).ok());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST(ResourceLimits, ImagesLargerThanTheirKindAllowsAreRefusedWithOneLine) {
  const fs::path assets =
      fs::temp_directory_path() / ("vx_resource_limits_" + std::to_string(getpid()));
  fs::remove_all(assets);
  for (const char* dir : {"Skins", "icons", "sprites"}) fs::create_directories(assets / dir);
  struct Case {
    const char* name;
    std::uint32_t w, h;
    bool headerOnly;    // a header claiming the size, no pixel data
    const char* limit;  // empty: within the limit, loads
  };
  const Case cases[] = {
      {"Skins/skin", 64, 64, false, ""},
      {"Skins/legacy", 64, 32, false, ""},
      {"Skins/scratch", 2, 2, false, ""},
      {"Skins/wide", 65, 64, false, "64x64"},
      {"Skins/tall", 64, 65, false, "64x64"},
      {"Skins/huge", 4096, 4096, true, "64x64"},
      {"icons/largest", 512, 512, false, ""},
      {"icons/over", 513, 8, false, "512x512"},
      {"icons/huge", 4096, 4096, true, "512x512"},
      {"sprites/tall", 10, 600, false, "512x512"},
      {"sprites/absurd", 0x7fffffff, 0x7fffffff, true, "512x512"},
  };
  for (const Case& c : cases) {
    const fs::path file = assets / (std::string(c.name) + ".png");
    if (c.headerOnly)
      std::ofstream(file, std::ios::binary) << PngHeaderOnly(c.w, c.h);
    else
      WritePng(file, static_cast<int>(c.w), static_cast<int>(c.h));
  }

  Resources res(assets);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log::Capture log;
    const auto image = res.LoadImage(c.name);
    if (*c.limit == '\0') {
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->width(), static_cast<int>(c.w));
      EXPECT_TRUE(log.lines().empty());
      continue;
    }
    EXPECT_EQ(image, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              (log::Line{log::Level::Error, "Resources: image \"" + std::string(c.name) + "\" is " +
                                                std::to_string(c.w) + "x" + std::to_string(c.h) +
                                                ", larger than the " + c.limit +
                                                " allowed for it; not loaded"}));
  }
  fs::remove_all(assets);
}

}  // namespace
}  // namespace engine
