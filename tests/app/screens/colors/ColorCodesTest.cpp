// Hex colour codes both ways: the controller's lenient reader of its built-in default, the
// strict HTML-style reader of the palette and the hex field, and the picker's writer.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/screens/colors/ColorController.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "engine/Log.h"

using app::ColorController;
using app::ColorPickerNewCanvas;
using engine::Color;

namespace {

Color Bytes(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

}  // namespace

// The reader takes the text two characters at a time, so each row shows where the pairs fall. A
// blank beside a digit leaves that digit's own value: " B" reads as 11, and both " 9" and "9 "
// read as 9, not 0x90.
TEST(ColorCodes, HexToColorReadsThreePairsInEitherCaseWithBlanksAroundAPair) {
  struct Case {
    std::string hex;
    Color want;
  };
  const Case cases[] = {
      {"3B99D8", Bytes(59, 153, 216)}, {"3b99d8", Bytes(59, 153, 216)},
      {"000000", Bytes(0, 0, 0)},      {"FFfeff", Bytes(255, 254, 255)},
      {" B99D8", Bytes(11, 153, 216)}, {"3B 9D8", Bytes(59, 9, 216)},
      {"3B9 D8", Bytes(59, 9, 216)},   {"3B99D8EE", Bytes(59, 153, 216)},  // past six: unread
  };
  for (const Case& c : cases) EXPECT_EQ(ColorController::HexToColor(c.hex), c.want) << c.hex;
}

TEST(ColorCodes, HexToColorSurvivesShortOrBadTextAndSaysSo) {
  struct Case {
    std::string hex;
    Color want;
  };
  // Each pair fails on its own and gives 0, while the pairs around it still count. In "3B99D" the
  // last pair is the lone "D", so blue is 13; in "#3B99D8" the pairs are "#3", "B9" and "9D". The
  // last row passes its length, 6, because a plain C string would end at the NUL, and its literal
  // is split so that "\x01" does not take in the "D8".
  const Case cases[] = {
      {"", Bytes(0, 0, 0)},
      {"3B", Bytes(59, 0, 0)},
      {"3B99D", Bytes(59, 153, 13)},
      {"#3B99D8", Bytes(0, 0xB9, 0x9D)},  // a prefix is not skipped: "#3" does not read
      {"zz99d8", Bytes(0, 153, 216)},
      {std::string("3B\0\x01"
                   "D8",
                   6),
       Bytes(59, 0, 216)},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so an error logged for an earlier row cannot satisfy this one.
    engine::log::Capture log;
    EXPECT_EQ(ColorController::HexToColor(c.hex), c.want) << c.hex;
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "is not six hexadecimal digits")) << c.hex;
  }
}

TEST(ColorCodes, ParseHtmlColorTakesExactlyAHashAndSixDigits) {
  Color out{0.1f, 0.2f, 0.3f, 0.4f};
  ASSERT_TRUE(ColorController::ParseHtmlColor("#9d2529", out));
  EXPECT_EQ(out, Bytes(0x9d, 0x25, 0x29));
  ASSERT_TRUE(ColorController::ParseHtmlColor("#FFFEFF", out));
  EXPECT_EQ(out, Bytes(255, 254, 255));
  // A refused code must leave the caller's colour as it was, so the last accepted one is compared
  // after each refusal. "# 9d252" has the right length but holds a blank, which this reader
  // refuses though HexToColor accepts one.
  const Color kept = out;
  for (const char* bad :
       {"", "#", "9d2529", "#9d252", "#9d25299", "#9d25g9", "# 9d252", "#9d2529\n"}) {
    EXPECT_FALSE(ColorController::ParseHtmlColor(bad, out)) << bad;
    EXPECT_EQ(out, kept) << bad;
  }
}

TEST(ColorCodes, ColorToHexClampsRoundsHalfToEvenAndDropsAlpha) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Color c;
    const char* hex;
  };
  // Each channel is scaled by 255, and what lies outside the range ends at 00 or FF; NaN is
  // written as 00. The row of ties tells the rounding rules apart: rounding half up would write
  // "030104".
  const Case cases[] = {
      {Bytes(59, 153, 216), "3B99D8"},
      {Bytes(0x9d, 0x25, 0x29, 0.0f), "9D2529"},  // alpha has no digits
      {{0.5f, 0, 0, 1}, "800000"},                // 127.5 to the even 128
      // Exact ties below 255: 2.5 to 2, 0.5 to 0, 3.5 to 4.
      {{2.5f / 255, 0.5f / 255, 3.5f / 255, 1}, "020004"},
      {{1.2f, -0.3f, 1, 1}, "FF00FF"},
      {{nan, 1, nan, 1}, "00FF00"},
      {{1, 254 / 255.0f, 1, 1}, "FFFEFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorPickerNewCanvas::ColorToHex(c.c), c.hex) << c.hex;
}
