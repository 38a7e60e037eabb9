// --render and --render-dir as a user runs them, with no display at all: the picture's size,
// transparency and colours (a head front of 64 colours seen square on must land cell for cell,
// unlit), the clothing layer on and off, the exit codes of bad skins and bad options, and a
// folder with a bad skin in it. Nothing is written to the home folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "support/ChildApp.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::Rgba8;

constexpr Rgba8 kGrey{128, 128, 128, 255};
constexpr Rgba8 kMagenta{255, 0, 255, 255};

// The colour of head-front cell (i, j), i from the left and j from the top as in the file:
// every cell its own, none grey or magenta.
Rgba8 HeadColor(int i, int j) {
  return {static_cast<std::uint8_t>(16 + 32 * i), static_cast<std::uint8_t>(16 + 32 * j), 255, 255};
}

// A skin whose base layer is grey but for a head front of 64 colours; its clothing layer is
// empty but for, with `hat`, an opaque magenta hat front. File coordinates (rows from the top).
engine::Image KnownSkin(bool hat) {
  engine::Image skin(64, 64);
  const auto fill = [&](int x0, int y0, int x1, int y1, Rgba8 c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) skin.SetPixel8(x, 63 - y, c);
  };
  fill(0, 0, 32, 16, kGrey);    // head
  fill(0, 16, 56, 32, kGrey);   // right leg, body, right arm
  fill(16, 48, 48, 64, kGrey);  // left leg, left arm
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) skin.SetPixel8(8 + i, 63 - (8 + j), HeadColor(i, j));
  if (hat) fill(40, 8, 48, 16, kMagenta);
  return skin;
}

void WritePng(const engine::Image& image, const fs::path& path,
              std::span<const engine::PngText> texts = {}) {
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(engine::EncodePng(image, png, texts).ok());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The picture's pixel (x, y), y from the top as in the file.
Rgba8 At(const engine::Image& picture, int x, int y) {
  return picture.GetPixel8(x, picture.height() - 1 - y);
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive, file coordinates
  bool any() const { return x1 >= 0; }
};

template <class Pred>
Box BoxOf(const engine::Image& picture, Pred pred) {
  Box b;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (pred(At(picture, x, y))) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

bool IsHeadColor(Rgba8 c) { return c.a == 255 && c.b == 255 && c.r % 32 == 16 && c.g % 32 == 16; }

// Runs with neither DISPLAY nor WAYLAND_DISPLAY (nor SDL_VIDEODRIVER) in the environment.
class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
      if (const char* value = std::getenv(variable)) saved_[variable] = value;
      unsetenv(variable);
    }
    char pattern[] = "/tmp/vx-render-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    home_ = dir_ / "home";
    fs::create_directories(home_);
  }
  void TearDown() override {
    for (const auto& [variable, value] : saved_) setenv(variable.c_str(), value.c_str(), 1);
    EXPECT_TRUE(process::NoAppFolders(home_)) << "a picture made the app's folders";
    fs::remove_all(dir_);
  }
  process::Finished Run(std::vector<std::string> args) {
    return process::RunToEnd(home_, std::move(args), {}, 60s);
  }
  // Renders `skin` with `args` and reads the picture back.
  engine::Image Picture(const engine::Image& skin, std::vector<std::string> args,
                        std::span<const engine::PngText> texts = {}) {
    const fs::path in = dir_ / "skin.png", out = dir_ / "picture.png";
    WritePng(skin, in, texts);
    fs::remove(out);
    args.insert(args.begin(), {"--render", in.string(), "--out", out.string()});
    const process::Finished r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    engine::Image picture;
    EXPECT_TRUE(engine::LoadPngFile(out.string(), picture).ok());
    return picture;
  }
  std::map<std::string, std::string> saved_;
  fs::path dir_, home_;
};

TEST_F(Render, FacingTheFrontEachHeadCellShowsItsOwnColourInPlace) {
  const engine::Image picture =
      Picture(KnownSkin(true), {"--view", "0,0", "--no-clothing", "--size", "512"});
  ASSERT_EQ(picture.width(), 512);
  ASSERT_EQ(picture.height(), 512);
  // The head front seen square on: a square of 8 x 8 cells.
  const Box head = BoxOf(picture, IsHeadColor);
  ASSERT_TRUE(head.any());
  const double side = head.x1 - head.x0 + 1;
  EXPECT_NEAR(head.y1 - head.y0 + 1, side, 1.0);
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      const int x = head.x0 + static_cast<int>((i + 0.5) * side / 8.0);
      const int y = head.y0 + static_cast<int>((j + 0.5) * side / 8.0);
      const Rgba8 got = At(picture, x, y), want = HeadColor(i, j);
      EXPECT_TRUE(got == want) << "cell " << i << "," << j << " at " << x << "," << y << ": "
                               << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                               << int(got.a);
    }
  // The character faces the viewer: the head is in the middle, left to right.
  EXPECT_NEAR((head.x0 + head.x1) / 2.0, 255.5, 2.0);
  // No clothing: the hat's magenta is nowhere.
  EXPECT_FALSE(BoxOf(picture, [](Rgba8 c) { return c == kMagenta; }).any());
}

TEST_F(Render, TheWholeCharacterIsCentredWithAMarginOnATransparentGround) {
  for (const char* view : {"0,0", "25,10", "-120,-60", "200,90"}) {
    SCOPED_TRACE(view);
    const engine::Image picture = Picture(KnownSkin(true), {"--view", view, "--size", "256"});
    ASSERT_EQ(picture.width(), 256);
    for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}})
      EXPECT_EQ(At(picture, x, y).a, 0) << "corner " << x << "," << y;
    const Box drawn = BoxOf(picture, [](Rgba8 c) { return c.a > 0; });
    ASSERT_TRUE(drawn.any());
    // A margin on every side, the same left and right, top and bottom (to a pixel), and the
    // longer side filling most of the picture.
    EXPECT_GT(drawn.x0, 0);
    EXPECT_GT(drawn.y0, 0);
    EXPECT_LT(drawn.x1, 255);
    EXPECT_LT(drawn.y1, 255);
    EXPECT_NEAR(drawn.x0, 255 - drawn.x1, 1.5);
    EXPECT_NEAR(drawn.y0, 255 - drawn.y1, 1.5);
    EXPECT_GT(std::max(drawn.x1 - drawn.x0, drawn.y1 - drawn.y0), 256 * 0.85);
    // Every drawn pixel is opaque: no blending with the ground.
    EXPECT_FALSE(BoxOf(picture, [](Rgba8 c) { return c.a > 0 && c.a < 255; }).any());
  }
}

TEST_F(Render, TheClothingLayerIsDrawnUnlessLeftOut) {
  // From the front the hat covers the head front whole.
  const engine::Image dressed = Picture(KnownSkin(true), {"--view", "0,0", "--size", "256"});
  EXPECT_TRUE(BoxOf(dressed, [](Rgba8 c) { return c == kMagenta; }).any());
  EXPECT_FALSE(BoxOf(dressed, IsHeadColor).any());
  const engine::Image bare =
      Picture(KnownSkin(true), {"--view", "0,0", "--size", "256", "--no-clothing"});
  EXPECT_FALSE(BoxOf(bare, [](Rgba8 c) { return c == kMagenta; }).any());
  EXPECT_TRUE(BoxOf(bare, IsHeadColor).any());
  // Without --size the picture is 1024 square; a legacy 64x32 skin is drawn too.
  engine::Image legacy(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) legacy.SetPixel8(x, y, kGrey);
  const engine::Image big = Picture(legacy, {});
  EXPECT_EQ(big.width(), 1024);
  EXPECT_EQ(big.height(), 1024);
  EXPECT_TRUE(At(big, 512, 512) == kGrey);
}

TEST_F(Render, TheArmsAreTheOptionsShapeElseTheFilesElseTheDetectedOne) {
  // Seen from the front the character is 16 pixels wide with classic arms (4 + 8 + 4) and 14
  // with slim ones (3 + 8 + 3), 32 tall either way.
  engine::Image slimSkin = KnownSkin(false);
  for (const auto& [x0, y0, x1, y1] : {std::array{50, 16, 52, 20}, std::array{54, 20, 56, 32},
                                       std::array{42, 48, 44, 52}, std::array{46, 52, 48, 64}})
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) slimSkin.SetPixel8(x, 63 - y, {0, 0, 0, 0});
  const engine::PngText keptSlim{"vexelbrush-model", "slim"};
  struct Case {
    const char* name;
    const engine::Image& skin;
    std::vector<std::string> args;
    std::vector<engine::PngText> texts;
    bool slim;
  };
  const engine::Image classicSkin = KnownSkin(false);
  const Case cases[] = {
      {"detected classic", classicSkin, {}, {}, false},
      {"detected slim", slimSkin, {}, {}, true},
      {"kept slim over the detection", classicSkin, {}, {keptSlim}, true},
      {"--model slim", classicSkin, {"--model", "slim"}, {}, true},
      {"--model classic over the file's", slimSkin, {"--model", "classic"}, {keptSlim}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--view", "0,0", "--size", "256"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const engine::Image picture = Picture(c.skin, args, c.texts);
    const Box drawn = BoxOf(picture, [](Rgba8 p) { return p.a > 0; });
    ASSERT_TRUE(drawn.any());
    const double ratio = (drawn.x1 - drawn.x0 + 1.0) / (drawn.y1 - drawn.y0 + 1.0);
    EXPECT_NEAR(ratio, c.slim ? 14.0 / 32.0 : 16.0 / 32.0, 0.02);
  }
}

TEST_F(Render, ABadSkinExitsOneWithTheReasonAndWritesNothing) {
  const fs::path out = dir_ / "picture.png";
  WritePng(engine::Image(32, 32), dir_ / "small.png");
  WritePng(engine::Image(64, 48), dir_ / "odd.png");
  std::ofstream(dir_ / "text.png") << "not a picture";
  fs::create_directories(dir_ / "folder.png");
  struct Case {
    std::string file, reason;
  };
  for (const Case& c : std::vector<Case>{{"small.png", "is 32x32, not a 64x64 or 64x32 skin"},
                                         {"odd.png", "is 64x48"},
                                         {"text.png", "PNG"},
                                         {"folder.png", "folder.png"},
                                         {"missing.png", "missing.png"}}) {
    SCOPED_TRACE(c.file);
    const process::Finished r = Run({"--render", (dir_ / c.file).string(), "--out", out.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Cannot draw"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(Render, BadOptionsExitTwoBeforeAnythingIsDrawn) {
  const fs::path skin = dir_ / "skin.png";
  WritePng(KnownSkin(false), skin);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--render", skin.string()},
           {"--render", skin.string(), "--out", (dir_ / "p.png").string(), "--size", "8"},
           {"--render", skin.string(), "--out", (dir_ / "p.png").string(), "--model", "wide"},
           {"--render", skin.string(), "--out", (dir_ / "p.png").string(), "--headless"},
           {"--render", skin.string(), "--out", skin.string()},  // would overwrite the skin
           {"--render-dir", dir_.string(), "--out-dir", dir_.string()},
       }) {
    SCOPED_TRACE(args.back());
    const process::Finished r = Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(fs::exists(dir_ / "p.png"));
  }
  engine::Image still;
  ASSERT_TRUE(engine::LoadPngFile(skin.string(), still).ok());
  EXPECT_EQ(still.width(), 64) << "the skin was overwritten";
}

TEST_F(Render, AFolderIsDrawnSkinBySkinAndABadOneFailsTheRunAlone) {
  const fs::path in = dir_ / "in", out = dir_ / "made" / "out";
  fs::create_directories(in / "sub");
  WritePng(KnownSkin(false), in / "a.png");
  WritePng(KnownSkin(true), in / "B.PNG");
  WritePng(KnownSkin(true), in / "sub" / "c.png");  // not directly in the folder
  std::ofstream(in / "broken.png") << "not a picture";
  std::ofstream(in / "notes.txt") << "not a skin";
  fs::create_symlink(in / "a.png", in / "link.png");
  const process::Finished r =
      Run({"--render-dir", in.string(), "--out-dir", out.string(), "--size", "64"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("broken.png"), std::string::npos) << r.err;
  std::vector<std::string> written;
  for (const fs::directory_entry& e : fs::directory_iterator(out))
    written.push_back(e.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"B.PNG", "a.png"}));
  engine::Image picture;
  ASSERT_TRUE(engine::LoadPngFile((out / "a.png").string(), picture).ok());
  EXPECT_EQ(picture.width(), 64);

  // Without the bad one, the run succeeds.
  fs::remove(in / "broken.png");
  EXPECT_EQ(Run({"--render-dir", in.string(), "--out-dir", out.string(), "--size", "64"}).exitCode,
            0);
}

}  // namespace
