// The font loader's size cap: a font file larger than the asset limit is refused by its size,
// before it is read or handed to FreeType. Needs no window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backends/sdl_gl/TtfFonts.h"
#include "engine/image/AssetLimits.h"

namespace {

namespace fs = std::filesystem;

TEST(FontFileLimit, AFontFileOverTheLimitIsRefusedNamingItsSize) {
  const fs::path dir = fs::temp_directory_path() / ("vx_font_limit_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path big = dir / "Big.ttf";
  std::ofstream(big).close();
  fs::resize_file(big, engine::AssetLimits::kFontFileBytes + 1);
  const std::string shipped = VX_TEST_SRC_DIR "/assets/fonts/DejaVuSans.ttf";

  backends::TtfFonts fonts;
  const engine::Status s = fonts.Load(big.string(), shipped);
  EXPECT_FALSE(s);
  EXPECT_NE(
      s.message().find("file too large (" +
                       std::to_string(engine::AssetLimits::kFontFileBytes + 1) + " bytes, limit " +
                       std::to_string(engine::AssetLimits::kFontFileBytes) + "): " + big.string()),
      std::string::npos)
      << s.message();
  fs::remove_all(dir);
}

}  // namespace
