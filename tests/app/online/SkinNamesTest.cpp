// The names that go to the skin service: one percent-encoded path segment per player name,
// the name lists split at every line feed (empty entries kept), and the random-skin
// controller's shuffle (every order equally likely, the input untouched) and its round of
// names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/online/NameList.h"
#include "app/online/RandomSkinController.h"
#include "app/online/SkinAddress.h"
#include "engine/Log.h"
#include "platform/UrlText.h"
#include "support/AppHarness.h"

namespace testing_app {
namespace {

TEST(SkinAddressTest, ANameIsOnePercentEncodedPathSegment) {
  struct Case {
    const char* name;
    const char* encoded;
  };
  const Case cases[] = {
      {"Mossy_Lantern7", "Mossy_Lantern7"},  // a name of the game passes unchanged
      {"AZaz09-._~", "AZaz09-._~"},          // every unreserved character
      {"a b", "a%20b"},                      // a space
      {"a/b", "a%2Fb"},                      // a slash stays inside the segment
      {"../x", "..%2Fx"},                    // no way out of the path
      {"?#%&+=", "%3F%23%25%26%2B%3D"},      // query, fragment and the escape itself
      {"\n\r\t", "%0A%0D%09"},               // control characters
      {"J\xC3\xBCrgen", "J%C3%BCrgen"},      // a UTF-8 letter by its bytes
      {"\xE2\x82\xAC", "%E2%82%AC"},         // three bytes
      {"\x7F\xFF", "%7F%FF"},                // DEL and a byte that is not UTF-8
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::PercentEncodeSegment(c.name), c.encoded);
  }
  // A NUL byte inside a name is a byte like any other.
  EXPECT_EQ(platform::PercentEncodeSegment(std::string("a\0b", 3)), "a%00b");

  EXPECT_EQ(app::SkinAddress("https://minotar.net/skin/", "a b/c"),
            "https://minotar.net/skin/a%20b%2Fc.png");
  EXPECT_EQ(app::SkinAddress("https://minotar.net/skin/", ""), "https://minotar.net/skin/.png")
      << "the empty name asks for the base address and the suffix";
  EXPECT_EQ(app::SkinAddress("http://127.0.0.1:8080/skin/", "x", ".jpg"),
            "http://127.0.0.1:8080/skin/x.jpg");
}

TEST(SkinAddressTest, NameListsSplitAtEveryLineFeedKeepingEmptyEntries) {
  using V = std::vector<std::string>;
  EXPECT_EQ(app::SplitNameList("a\nb\nc"), (V{"a", "b", "c"}));
  EXPECT_EQ(app::SplitNameList("a\nb\n"), (V{"a", "b", ""})) << "a final line feed";
  EXPECT_EQ(app::SplitNameList("a\n\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(app::SplitNameList(""), (V{""}));
  EXPECT_EQ(app::SplitNameList("a b\r\nc"), (V{"a b\r", "c"})) << "nothing but the line feed";
}

std::string ReadAsset(const std::string& name) {
  std::ifstream in(std::string(VX_TEST_SRC_DIR) + "/assets/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RandomSkin : AppHarness {
  RandomSkin() { Frames(1); }
  app::RandomSkinController& random() { return *sceneRoot().controller->randomSkin; }
};

TEST(RandomSkinTest, StartsWithTheShippedListShuffledOnce) {
  RandomSkin h;
  std::vector<std::string> shipped = app::SplitNameList(ReadAsset("skins_list.txt"));
  ASSERT_GE(shipped.size(), 16u);
  std::vector<std::string> got = h.random().skinNames;
  EXPECT_EQ(h.random().index, 0);
  std::sort(shipped.begin(), shipped.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, shipped) << "the same names, each once";

  // More frames do not shuffle again.
  const std::vector<std::string> order = h.random().skinNames;
  h.Frames(3);
  EXPECT_EQ(h.random().skinNames, order);
}

TEST(RandomSkinTest, EveryOrderIsAboutEquallyLikelyAndTheInputStaysAsItWas) {
  RandomSkin h;
  app::RandomSkinController& r = h.random();
  r.Seed(12345);
  const std::vector<std::string> names = {"a", "b", "c"};
  std::map<std::vector<std::string>, int> seen;
  constexpr int kDraws = 6000;
  for (int k = 0; k < kDraws; ++k) ++seen[r.Randomize(names)];
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(seen.size(), 6u) << "all six orders come up";
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, kDraws / 6 - 150) << order[0] << order[1] << order[2];
    EXPECT_LT(count, kDraws / 6 + 150) << order[0] << order[1] << order[2];
  }
  // Each name lands in each place about a third of the time (a biased draw fails here even
  // when every order shows up).
  std::map<std::string, int> first;
  for (const auto& [order, count] : seen) first[order[0]] += count;
  for (const auto& [name, count] : first) EXPECT_NEAR(count, kDraws / 3, 200) << name;

  // Duplicates stay duplicates; nothing is lost or added.
  std::vector<std::string> dup = r.Randomize({"x", "x", "y", ""});
  std::sort(dup.begin(), dup.end());
  EXPECT_EQ(dup, (std::vector<std::string>{"", "x", "x", "y"}));
  EXPECT_TRUE(r.Randomize({}).empty());
}

TEST(RandomSkinTest, NextGoesRoundTheSameOrderAgain) {
  RandomSkin h;
  app::RandomSkinController& r = h.random();
  r.skinNames = r.Randomize({"one", "two", "three"});
  r.index = 0;
  std::vector<std::string> round1, round2;
  for (int k = 0; k < 3; ++k) round1.push_back(r.next());
  EXPECT_EQ(r.index, 0) << "back to the start after the last name";
  for (int k = 0; k < 3; ++k) round2.push_back(r.next());
  EXPECT_EQ(round1, r.skinNames);
  EXPECT_EQ(round2, round1) << "the same permutation again";

  // An empty list (the resource could not be read) hands out the empty name and says so.
  engine::log::Capture log;
  r.skinNames.clear();
  EXPECT_EQ(r.next(), "");
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "list of player names is empty"));
}

TEST(RandomSkinTest, TheEmptyEntryAfterAFinalLineFeedAsksForTheBareSuffix) {
  RandomSkin h;
  app::RandomSkinController& r = h.random();
  r.skinNames = app::SplitNameList("Alpha\n");
  ASSERT_EQ(r.skinNames.size(), 2u);
  r.index = 1;
  h.character().LoadRandomSkinOnline();
  ASSERT_EQ(h.web.requests().size(), 1u);
  EXPECT_EQ(h.web.requests().back().url, "https://minotar.net/skin/.png");
  EXPECT_EQ(r.index, 0);
  h.character().LoadRandomSkinOnline();
  EXPECT_EQ(h.web.requests().back().url, "https://minotar.net/skin/Alpha.png");
}

}  // namespace
}  // namespace testing_app
