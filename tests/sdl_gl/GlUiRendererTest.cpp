// The interface's quads are drawn in batches of one texture: a quad moves to an earlier batch
// of its texture only past quads it does not touch, so a screen of buttons (a backdrop each,
// then an icon) takes a draw per texture, and every pixel is as the list's order paints it;
// clips cut the quads themselves, exactly where the scissor would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ContextUnderTest.h"
#include "backends/sdl_gl/GlUiRenderer.h"
#include "backends/sdl_gl/SdlGlBackend.h"
#include "backends/sdl_gl/TtfFonts.h"
#include "engine/image/Image.h"

namespace {

namespace ui = engine::ui;

class GlUiRendererTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 96;

  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (Xvfb is not installed)";
    engine::Status s = backends::SdlGlBackend::Create(TestWindow({kWidth, kHeight}), backend_);
    ASSERT_TRUE(s) << s.message();
    const std::string dir = VX_TEST_SRC_DIR "/assets/fonts/";
    s = fonts_.Load(dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf");
    ASSERT_TRUE(s) << s.message();
    renderer_ = std::make_unique<backends::GlUiRenderer>(fonts_);
    s = renderer_->Init();
    ASSERT_TRUE(s) << s.message();
  }

  engine::Image Frame(const ui::DrawList& list,
                      engine::PixelRect region = {0, 0, kWidth, kHeight},
                      std::size_t firstDrawn = 0) {
    engine::GraphicsDevice& device = backend_->Device();
    device.BeginFrame({kWidth, kHeight}, {0, 0, 0, 1}, region, firstDrawn == 0);
    renderer_->Draw(list, 1.0f, {kWidth, kHeight}, region, firstDrawn);
    engine::Image frame;
    EXPECT_TRUE(device.ReadPixels(frame));
    device.EndFrame();
    return frame;
  }
  // The pixel at (x, y) counted from the top-left, as the list places rects.
  static engine::Rgba8 At(const engine::Image& frame, int x, int y) {
    return frame.GetPixel8(x, kHeight - 1 - y);
  }
  static engine::Image Solid(int size, engine::Rgba8 color) {
    engine::Image image(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) image.SetPixel8(x, y, color);
    return image;
  }
  static ui::DrawRect Rect(float x, float y, float w, float h, const engine::Image* sprite,
                           engine::Color color = {1, 1, 1, 1}) {
    return ui::DrawRect{.rect = {x, y, w, h}, .color = color, .sprite = sprite};
  }

  std::unique_ptr<backends::SdlGlBackend> backend_;
  backends::TtfFonts fonts_;
  std::unique_ptr<backends::GlUiRenderer> renderer_;  // before the context goes
};

TEST_F(GlUiRendererTest, ButtonsTakeADrawPerTextureAndOverlapsKeepTheListsOrder) {
  const engine::Image red = Solid(8, {255, 0, 0, 255}), green = Solid(8, {0, 255, 0, 255}),
                      blue = Solid(8, {0, 0, 255, 255});
  const engine::Image* icons[] = {&red, &green, &blue};
  ui::DrawList list;
  // Three buttons apart: a white backdrop, then an icon on it.
  for (int k = 0; k < 3; ++k) {
    const float x = 8.0f + 40.0f * static_cast<float>(k);
    list.push_back(Rect(x, 8, 32, 32, nullptr, {1, 1, 1, 1}));
    list.push_back(Rect(x + 8, 16, 16, 16, icons[k]));
  }
  engine::Image frame = Frame(list);
  EXPECT_EQ(renderer_->lastDrawCalls(), 4u) << "one draw of backdrops, one per icon";
  EXPECT_EQ(At(frame, 10, 10), (engine::Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(At(frame, 24, 24), (engine::Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(At(frame, 64, 24), (engine::Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(At(frame, 104, 24), (engine::Rgba8{0, 0, 255, 255}));

  // A white rect that overlaps the green icon is drawn after it, not with the backdrops; one
  // that overlaps nothing drawn since the backdrops still joins them.
  list.push_back(Rect(60, 20, 8, 8, nullptr, {0, 0, 0, 1}));
  list.push_back(Rect(140, 60, 8, 8, nullptr, {1, 1, 0, 1}));
  frame = Frame(list);
  EXPECT_EQ(renderer_->lastDrawCalls(), 5u);
  EXPECT_EQ(At(frame, 64, 24), (engine::Rgba8{0, 0, 0, 255})) << "over the icon it overlaps";
  EXPECT_EQ(At(frame, 58, 24), (engine::Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(At(frame, 144, 64), (engine::Rgba8{255, 255, 0, 255}));
}

TEST_F(GlUiRendererTest, AClipCutsQuadsWherePixelsWouldBeScissoredAndBreaksNoBatch) {
  // A sprite of distinct texels, drawn magnified (texel by texel) and minified (filtered).
  engine::Image texels(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      texels.SetPixel8(x, y,
                       {static_cast<std::uint8_t>(x * 32), static_cast<std::uint8_t>(y * 32),
                        static_cast<std::uint8_t>(255 - x * 16), 255});
  const ui::DrawRect big = Rect(3.5f, 5.25f, 48.5f, 45, &texels);
  const ui::DrawRect small = Rect(70, 10, 5, 5, &texels);
  const engine::Image whole = Frame({big, small});
  // Clips that cut each quad at odd places, nested, with other quads between.
  const ui::DrawList clipped = {ui::PushClip{{10, 12, 100, 100}},
                                ui::PushClip{{0, 0, 31, 37}},
                                big,
                                ui::PopClip{},
                                ui::PushClip{{72, 0, 2, 100}},
                                small,
                                ui::PopClip{},
                                ui::PopClip{}};
  const engine::Image cut = Frame(clipped);
  EXPECT_EQ(renderer_->lastDrawCalls(), 1u) << "clips need no draw of their own";
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inBig = x >= 10 && x < 31 && y >= 12 && y < 37;
      const bool inSmall = x >= 72 && x < 74 && y >= 12;
      const engine::Rgba8 expected =
          inBig || inSmall ? At(whole, x, y) : engine::Rgba8{0, 0, 0, 255};
      ASSERT_EQ(At(cut, x, y), expected) << "at " << x << ", " << y;
    }
}

// A frame of one region lays out and uploads nothing that lies wholly outside it, and every
// pixel inside it is as the whole frame has it: text runs past its rect's sides, so a line
// whose rect is beside the region is drawn all the same.
TEST_F(GlUiRendererTest, ARegionFrameSkipsWhatLiesOutsideItAndDrawsWhatReachesIn) {
  int made = 0;
  const engine::Image icon = engine::Image::MadeWhenRead(
      4, 4, std::make_shared<const engine::Image::PixelMaker>([&made] {
        ++made;
        return std::vector<std::uint8_t>(4 * 4 * 4, 200);
      }));
  ui::DrawText beside;  // left-aligned in a narrow rect left of the region: it runs into it
  beside.rect = {2, 40, 10, 20};
  beside.text = "WWWWWWWWWW";
  beside.fontSize = 14;
  beside.color = {0, 1, 0, 1};
  beside.align = ui::TextAlign::MiddleLeft;
  ui::DrawText below = beside;  // under the region: it cannot reach it
  below.rect = {60, 76, 40, 20};
  const ui::DrawList list = {Rect(120, 4, 16, 16, &icon), beside, below,
                             Rect(70, 30, 20, 30, nullptr, {0, 0, 1, 0.5f})};
  const engine::PixelRect region{50, 30, 60, 40};

  const engine::Image part = Frame(list, region);
  EXPECT_EQ(made, 0) << "an icon outside the region was uploaded";
  const engine::Image whole = Frame(list);
  EXPECT_EQ(made, 1);
  int textPixels = 0;
  for (int y = region.y; y < region.y + region.height; ++y)
    for (int x = region.x; x < region.x + region.width; ++x) {
      ASSERT_EQ(At(part, x, y), At(whole, x, y)) << "at " << x << ", " << y;
      textPixels += At(whole, x, y).g > 0 ? 1 : 0;
    }
  EXPECT_GT(textPixels, 0) << "the line does not reach the region: the case is not shown";
}

// A region that an opaque sprite covers, drawn from it on and not cleared, comes out as the
// whole frame has it: whatever the buffer held there before is painted over, the clips opened
// before it still cut what follows.
TEST_F(GlUiRendererTest, ARegionDrawnFromItsCoverMatchesTheWholeFrame) {
  engine::Image checker(4, 4);
  for (int k = 0; k < 16; ++k)
    checker.SetPixel8(k % 4, k / 4, (k + k / 4) % 2 ? engine::Rgba8{90, 90, 90, 255}
                                                    : engine::Rgba8{160, 160, 160, 255});
  ASSERT_TRUE(checker.Opaque());
  const ui::DrawList list = {Rect(0, 0, kWidth, kHeight, nullptr, {1, 0, 0, 1}),
                             ui::PushClip{{20, 10, 120, 76}},
                             Rect(20, 10, 80, 80, &checker),
                             Rect(30, 20, 30, 90, nullptr, {0, 0, 1, 0.5f}),
                             ui::PopClip{}};
  const engine::Image whole = Frame(list);
  Frame({Rect(0, 0, kWidth, kHeight, nullptr, {0, 1, 0, 1})});  // other pixels in the buffer
  const engine::PixelRect region{24, 14, 40, 60};
  const engine::Image part = Frame(list, region, 2);
  for (int y = region.y; y < region.y + region.height; ++y)
    for (int x = region.x; x < region.x + region.width; ++x)
      ASSERT_EQ(At(part, x, y), At(whole, x, y)) << "at " << x << ", " << y;
}

// A sprite drawn at a quarter of its size or less reads no mip level finer than its fourth: its
// texture keeps only the chain from there, and the pixels are those of the whole chain. Drawn
// larger later, even after its smaller quads in the same frame, it is made again with the finer
// levels, and those quads draw from the new texture.
TEST_F(GlUiRendererTest, ASpriteDrawnSmallKeepsOnlyTheLevelsItReadsAndDrawsAsWithThemAll) {
  engine::Image sprite(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      sprite.SetPixel8(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                              static_cast<std::uint8_t>(((x / 3) ^ (y / 5)) * 17), 255});
  constexpr std::size_t kChainFrom2 = 16 * 16 * 4 * 4 / 3, kWholeChain = 64 * 64 * 4 * 4 / 3;
  const ui::DrawRect small = Rect(8, 8, 12, 12, &sprite);  // 5.3 texels a pixel: level 2 on
  const ui::DrawRect large = Rect(40, 8, 64, 64, &sprite);
  const engine::Image trimmed = Frame({small});
  EXPECT_EQ(renderer_->spriteTextureBytes(), kChainFrom2);

  // Small then large in one frame: the small quad is drawn from the remade texture.
  const engine::Image both = Frame({small, large});
  EXPECT_EQ(renderer_->spriteTextureBytes(), kWholeChain);
  const engine::Image wholeChain = Frame({small});
  EXPECT_EQ(renderer_->spriteTextureBytes(), kWholeChain) << "the finer levels stay";
  for (int y = 8; y < 20; ++y)
    for (int x = 8; x < 20; ++x) {
      ASSERT_EQ(At(trimmed, x, y), At(wholeChain, x, y)) << "at " << x << ", " << y;
      ASSERT_EQ(At(both, x, y), At(wholeChain, x, y)) << "at " << x << ", " << y;
    }
  // At its size the large quad shows level 0's texels (rows bottom-up: the rect's top is row 63).
  EXPECT_EQ(At(both, 40 + 10, 8 + 20), sprite.GetPixel8(10, 63 - 20));
}

// A pass over the whole window draws all that is on screen: the lines and sprites of a screen
// that has gone are let go there, and made again when they show again. A pass over part of the
// window keeps what it does not reach.
TEST_F(GlUiRendererTest, AWholeWindowPassLetsGoOfTheTexturesItDidNotDrawAndAPartialOneKeepsThem) {
  const engine::Image red = Solid(8, {255, 0, 0, 255});
  ui::DrawText title;
  title.rect = {0, 0, 80, 24};
  title.text = "Welcome";
  ui::DrawText label = title;
  label.rect = {80, 0, 80, 24};
  label.text = "Paint";
  const ui::DrawList screen = {title, Rect(8, 40, 32, 32, &red)};
  Frame(screen);
  EXPECT_EQ(renderer_->textTextureCount(), 1u);
  EXPECT_GT(renderer_->spriteTextureBytes(), 0u);

  Frame({label}, {80, 0, 80, 24});  // a part: the screen's textures stay
  EXPECT_EQ(renderer_->textTextureCount(), 2u);
  EXPECT_GT(renderer_->spriteTextureBytes(), 0u);
  Frame({label});  // the whole window without the screen
  EXPECT_EQ(renderer_->textTextureCount(), 1u);
  EXPECT_EQ(renderer_->spriteTextureBytes(), 0u);

  const engine::Image again = Frame(screen);
  EXPECT_EQ(renderer_->textTextureCount(), 1u);
  EXPECT_EQ(At(again, 24, 56), (engine::Rgba8{255, 0, 0, 255}));
}

}  // namespace
