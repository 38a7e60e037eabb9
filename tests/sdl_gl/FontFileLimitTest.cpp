// The font loader: a font file larger than the asset limit is refused by its size, before it is
// read or handed to FreeType; the files it took are read as the faces need them. Needs no window.
#include <SDL_ttf.h>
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

// Every size opens from the files Load took, however many sizes came and went before, and after
// the files have left their folder.
TEST(FontFiles, EverySizeReadsTheFilesLoadOpened) {
  ASSERT_EQ(TTF_Init(), 0);
  const fs::path dir = fs::temp_directory_path() / ("vx_font_files_" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
    fs::copy_file(fs::path(VX_TEST_SRC_DIR "/assets/fonts") / name, dir / name);
  {
    backends::TtfFonts fonts;
    ASSERT_TRUE(
        fonts.Load((dir / "DejaVuSans.ttf").string(), (dir / "DejaVuSans-Bold.ttf").string()));
    const int regular = fonts.LineWidth("Vexelbrush", 14, false);
    const int bold = fonts.LineWidth("Vexelbrush", 14, true);
    ASSERT_GT(regular, 0);
    EXPECT_GT(bold, regular);
    fs::remove_all(dir);
    // More sizes than stay open, so 14 is closed and opened again.
    for (int px = 20; px < 22 + static_cast<int>(backends::TtfFonts::kMaxOpenFonts); ++px)
      EXPECT_GT(fonts.LineWidth("Vexelbrush", px, px % 2 == 0), 0) << px;
    EXPECT_EQ(fonts.LineWidth("Vexelbrush", 14, false), regular);
    EXPECT_EQ(fonts.LineWidth("Vexelbrush", 14, true), bold);
    backends::TtfFonts::Bitmap line;
    EXPECT_TRUE(fonts.Rasterize("Vexelbrush", 14, false, line));
    EXPECT_EQ(line.width, regular);
    // Closed for want of use since a mark, a size opens again too; one used since stays open.
    const std::uint64_t mark = fonts.uses();
    EXPECT_EQ(fonts.LineWidth("Vexelbrush", 14, false), regular);
    fonts.CloseUnusedSince(mark);
    EXPECT_EQ(fonts.openFontCount(), 1u);
    EXPECT_EQ(fonts.LineWidth("Vexelbrush", 14, true), bold);
    EXPECT_EQ(fonts.openFontCount(), 2u);
  }
  TTF_Quit();
}

}  // namespace
