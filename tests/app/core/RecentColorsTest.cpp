// The recent colours as a list and as stored settings: most recent first, each once, at most
// eight; kept in the settings and read back; stored values that are not ours are ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/RecentColors.h"
#include "platform/MemorySettings.h"

namespace {

using app::RecentColors;
using engine::Color;

Color Grey(int k) { return {k / 255.0f, k / 255.0f, k / 255.0f, 1.0f}; }

TEST(RecentColorsTest, MostRecentFirstEachOnceAtMostEight) {
  RecentColors recent;
  int changes = 0;
  recent.changed.AddListener([&] { ++changes; });
  for (int k = 1; k <= 10; ++k) recent.Add(Grey(k));
  ASSERT_EQ(recent.colors().size(), 8u);
  EXPECT_EQ(recent.colors().front(), Grey(10));
  EXPECT_EQ(recent.colors().back(), Grey(3)) << "the two oldest fell off";
  EXPECT_EQ(changes, 10);

  recent.Add(Grey(5));  // a repeat moves to the front, nothing is lost
  const std::vector<Color> want = {Grey(5), Grey(10), Grey(9), Grey(8),
                                   Grey(7), Grey(6),  Grey(4), Grey(3)};
  EXPECT_EQ(recent.colors(), want);
  recent.Add(Grey(5));
  EXPECT_EQ(changes, 11) << "the front colour again changes nothing";
  // The same stored code counts as the same colour.
  recent.Add({5.2f / 255.0f, 5 / 255.0f, 5 / 255.0f, 1.0f});
  EXPECT_EQ(recent.colors().size(), 8u);
  EXPECT_EQ(changes, 11);
  // Alpha tells colours apart.
  recent.Add({5 / 255.0f, 5 / 255.0f, 5 / 255.0f, 0.0f});
  EXPECT_EQ(engine::ToRgba8(recent.colors()[1]), engine::ToRgba8(Grey(5)));
}

TEST(RecentColorsTest, KeptInTheSettingsAndReadBack) {
  platform::MemorySettings settings;
  {
    RecentColors recent;
    recent.Attach(&settings);
    EXPECT_TRUE(recent.colors().empty());
    recent.Add({0x3b / 255.0f, 0x99 / 255.0f, 0xd8 / 255.0f, 1.0f});
    recent.Add({1.0f, 0.0f, 0.0f, 0.5f});
  }
  EXPECT_EQ(settings.GetString(RecentColors::kSettingsKey), "ff000080 3b99d8ff");
  RecentColors again;
  again.Attach(&settings);
  ASSERT_EQ(again.colors().size(), 2u);
  EXPECT_EQ(engine::ToRgba8(again.colors()[0]), (engine::Rgba8{255, 0, 0, 128}));
  EXPECT_EQ(engine::ToRgba8(again.colors()[1]), (engine::Rgba8{0x3b, 0x99, 0xd8, 255}));
}

TEST(RecentColorsTest, StoredValuesThatAreNotOursAreLeftOut) {
  struct Case {
    const char* stored;
    std::vector<std::string> kept;  // as stored codes
  };
  const Case cases[] = {
      {"", {}},
      {"garbage", {}},
      {"ff0000ff zz0000ff 00ff00ff", {"ff0000ff", "00ff00ff"}},
      {"ff0000 ff0000ffff ff0000ff", {"ff0000ff"}},
      {"  ff0000ff   00FF00FF ", {"ff0000ff", "00ff00ff"}},
      {"ff0000ff ff0000ff", {"ff0000ff"}},
      {"01010101 02020202 03030303 04040404 05050505 06060606 07070707 08080808 09090909",
       {"01010101", "02020202", "03030303", "04040404", "05050505", "06060606", "07070707",
        "08080808"}},
  };
  for (const Case& c : cases) {
    const std::vector<Color> colors = RecentColors::Decode(c.stored);
    std::vector<std::string> codes;
    for (const Color& color : colors) codes.push_back(RecentColors::Encode({color}));
    EXPECT_EQ(codes, c.kept) << '"' << c.stored << '"';
  }
  // A value of the other kind reads as none.
  platform::MemorySettings settings;
  settings.SetInt(RecentColors::kSettingsKey, 7);
  RecentColors recent;
  recent.Attach(&settings);
  EXPECT_TRUE(recent.colors().empty());
  recent.Add(Grey(1));
  EXPECT_EQ(settings.GetString(RecentColors::kSettingsKey), "010101ff");
}

}  // namespace
