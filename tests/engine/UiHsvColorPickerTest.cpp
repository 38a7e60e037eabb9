// The HSV colour-picker control: the colour conversions, set colour / refresh / notification,
// the square and the bar under the pointer (clamped drags, alpha kept), and the square's
// generated sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UiTestScene.h"
#include "engine/image/Image.h"
#include "engine/ui/HsvColorPicker.h"
#include "engine/ui/Image.h"

namespace engine::ui {
namespace {

using testing::UiScene;

void ExpectColorNear(const Color& got, const Color& want, float tol = 1e-5f) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

TEST(HsvConversion, KnownColoursAndRoundTripsOfEveryByteLevel) {
  struct Case {
    Color rgb;
    Hsv hsv;
  };
  const Case cases[] = {
      {{1, 0, 0, 1}, {0.0f, 1, 1}},          {{1, 1, 0, 1}, {1.0f / 6, 1, 1}},
      {{0, 1, 0, 1}, {2.0f / 6, 1, 1}},      {{0, 1, 1, 1}, {3.0f / 6, 1, 1}},
      {{0, 0, 1, 1}, {4.0f / 6, 1, 1}},      {{1, 0, 1, 1}, {5.0f / 6, 1, 1}},
      {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f}}, {{0, 0, 0, 1}, {0, 0, 0}},
      {{1, 0.5f, 0.5f, 1}, {0, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    const Hsv h = RgbToHsv(c.rgb);
    EXPECT_NEAR(h.h, c.hsv.h, 1e-6f);
    EXPECT_NEAR(h.s, c.hsv.s, 1e-6f);
    EXPECT_NEAR(h.v, c.hsv.v, 1e-6f);
    ExpectColorNear(HsvToRgb(c.hsv), c.rgb);
  }
  // Hue wraps; saturation and value are clamped.
  ExpectColorNear(HsvToRgb({1.0f, 1, 1}), {1, 0, 0, 1});
  ExpectColorNear(HsvToRgb({-1.0f / 6, 1, 1}), {1, 0, 1, 1});
  ExpectColorNear(HsvToRgb({0.0f, 2, 3}, 0.25f), {1, 0, 0, 0.25f});

  // Every colour of 8-bit levels that matter survives the round trip to the same bytes.
  const int levels[] = {0, 1, 2, 59, 127, 128, 153, 216, 254, 255};
  for (int r : levels)
    for (int g : levels)
      for (int b : levels) {
        const Color c = FromRgba8({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b), 255});
        const Color back = HsvToRgb(RgbToHsv(c));
        ExpectColorNear(back, c);
        EXPECT_EQ(ToRgba8(back), ToRgba8(c)) << r << "," << g << "," << b;
      }
}

class HsvPicker : public UiScene {
 protected:
  HsvPicker() {
    picker = &HsvColorPicker::Create(world, *canvas, "Picker", 20.0f, 10.0f);
    // Square 200 x 200 at (100, 50), bar 20 wide at (310, 50).
    picker->gameObject().GetComponent<RectTransform>()->Place({0, 0}, {100, 50}, {230, 200});
    picker->onColorChanged.AddListener([this](const Color& c) { heard.push_back(c); });
  }
  // Window point at parent-normalised (x, y) of a part (y down).
  glm::vec2 On(Image* part, float x, float y) {
    const Rect r = part->gameObject().GetComponent<RectTransform>()->ScreenRect();
    return {r.x + x * r.width, r.y + y * r.height};
  }
  glm::vec2 HandleAnchor(RectTransform* handle) { return handle->anchorMin; }

  HsvColorPicker* picker = nullptr;
  std::vector<Color> heard;
};

TEST_F(HsvPicker, SetColorIsSilentAndRefreshReportsExactlyThatColour) {
  const Color c{59 / 255.0f, 153 / 255.0f, 216 / 255.0f, 0.4f};
  picker->SetColor(c);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(picker->color(), c);
  const Hsv h = RgbToHsv(c);
  EXPECT_NEAR(HandleAnchor(picker->saturationValueHandle()).x, h.s, 1e-6f);
  EXPECT_NEAR(HandleAnchor(picker->saturationValueHandle()).y, 1.0f - h.v, 1e-6f);
  EXPECT_NEAR(HandleAnchor(picker->hueHandle()).y, h.h, 1e-6f);

  picker->Refresh();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], c);  // alpha included
  picker->Refresh();
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(HsvPicker, TheSquareSetsSaturationAndValueUnderThePointerClampedAndKeepsAlpha) {
  picker->SetColor({1, 0, 0, 0.5f});  // hue 0
  Down(On(picker->saturationValueArea(), 0.25f, 0.75f));
  ASSERT_EQ(heard.size(), 1u);
  ExpectColorNear(heard.back(), HsvToRgb({0.0f, 0.25f, 0.25f}, 0.5f), 1e-3f);

  Move(On(picker->saturationValueArea(), 0.5f, 0.0f));
  ExpectColorNear(heard.back(), HsvToRgb({0.0f, 0.5f, 1.0f}, 0.5f), 1e-3f);
  // Far past the top-right corner: full saturation and value, no further.
  Move({2000, -500});
  ExpectColorNear(heard.back(), {1, 0, 0, 0.5f});
  EXPECT_EQ(HandleAnchor(picker->saturationValueHandle()), glm::vec2(1.0f, 0.0f));
  // Past the bottom-left: black, and still the same hue on the bar.
  Move({-100, 900});
  ExpectColorNear(heard.back(), {0, 0, 0, 0.5f});
  EXPECT_EQ(HandleAnchor(picker->hueHandle()).y, 0.0f);
  Up({-100, 900});
  const std::size_t n = heard.size();
  Move(On(picker->saturationValueArea(), 0.5f, 0.5f));  // not pressed: nothing
  EXPECT_EQ(heard.size(), n);
  EXPECT_EQ(picker->color(), heard.back());
}

TEST_F(HsvPicker, TheBarTurnsTheHueAndOnlyThatRedrawsTheSquare) {
  picker->SetColor({1, 1, 1, 1});
  picker->Refresh();
  Down(On(picker->saturationValueArea(), 0.9f, 0.1f));
  Move({2000, -500});  // the top-right corner: the pure hue 0, red
  ExpectColorNear(heard.back(), {1, 0, 0, 1});
  Up({2000, -500});
  const std::uint64_t redSquare = picker->squareSprite()->version();
  Down(On(picker->saturationValueArea(), 0.5f, 0.5f));
  EXPECT_EQ(picker->squareSprite()->version(), redSquare);
  Up(On(picker->saturationValueArea(), 0.5f, 0.5f));

  Down(On(picker->hueBar(), 0.5f, 1.0f / 3.0f));  // a third of a turn: green
  ExpectColorNear(heard.back(), HsvToRgb({1.0f / 3.0f, 0.5f, 0.5f}), 2e-3f);
  EXPECT_NE(picker->squareSprite()->version(), redSquare);
  Move({0, 5000});  // dragged far below the bar: a full turn, red again
  ExpectColorNear(heard.back(), HsvToRgb({0.0f, 0.5f, 0.5f}), 1e-5f);
  Up({0, 5000});
}

TEST_F(HsvPicker, TheSquareShowsWhiteLeftBlackBelowAndThePureHueTopRight) {
  picker->SetColor(HsvToRgb({2.0f / 3.0f, 1, 1}));  // blue
  const ::engine::Image& sq = *picker->squareSprite();
  const int last = HsvColorPicker::kSquareTexels - 1;
  ASSERT_EQ(sq.width(), HsvColorPicker::kSquareTexels);
  EXPECT_EQ(sq.GetPixel8(0, last), (Rgba8{255, 255, 255, 255}));  // top-left
  EXPECT_EQ(sq.GetPixel8(last, last), (Rgba8{0, 0, 255, 255}));   // top-right
  EXPECT_EQ(sq.GetPixel8(0, 0), (Rgba8{0, 0, 0, 255}));           // bottom row
  EXPECT_EQ(sq.GetPixel8(last, 0), (Rgba8{0, 0, 0, 255}));
  const Rgba8 mid = sq.GetPixel8(last / 2, last);  // half saturated, full value
  EXPECT_NEAR(mid.r, 128, 2);
  EXPECT_EQ(mid.b, 255);
}

TEST_F(HsvPicker, GreysAndBlackKeepTheHandlesTheyCannotPlace) {
  picker->SetColor(HsvToRgb({0.6f, 0.8f, 0.9f}));
  picker->SetColor({0.5f, 0.5f, 0.5f, 1});  // no hue: the bar's handle stays
  EXPECT_NEAR(HandleAnchor(picker->hueHandle()).y, 0.6f, 1e-5f);
  EXPECT_EQ(HandleAnchor(picker->saturationValueHandle()).x, 0.0f);
  picker->SetColor(HsvToRgb({0.6f, 0.8f, 0.9f}));
  picker->SetColor({0, 0, 0, 1});  // no hue, no saturation
  EXPECT_NEAR(HandleAnchor(picker->hueHandle()).y, 0.6f, 1e-5f);
  EXPECT_NEAR(HandleAnchor(picker->saturationValueHandle()).x, 0.8f, 1e-5f);
  EXPECT_EQ(HandleAnchor(picker->saturationValueHandle()).y, 1.0f);
  picker->Refresh();
  EXPECT_EQ(heard.back(), (Color{0, 0, 0, 1}));  // the colour is still exactly black
}

TEST_F(HsvPicker, OutOfRangeAndNanColoursKeepTheHandlesOnThePicker) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (Color c : {Color{nan, 0.5f, 0.5f, 1}, Color{2, -1, 0.5f, 1}, Color{nan, nan, nan, nan}}) {
    picker->SetColor(c);
    for (RectTransform* handle : {picker->saturationValueHandle(), picker->hueHandle()}) {
      const glm::vec2 a = handle->anchorMin;
      EXPECT_TRUE(a.x >= 0.0f && a.x <= 1.0f && a.y >= 0.0f && a.y <= 1.0f) << a.x << "," << a.y;
    }
    Step();
  }
}

}  // namespace
}  // namespace engine::ui
