// The rating prompt in the real app under Xvfb, started three times with the same XDG folders:
// no prompt on the first two starts, the prompt over the editor on the third (in the UI map's
// screens, its buttons in reach), and its "Later" button, clicked with real X input, closes it.
// The count of starts is in the settings file after each run. A message of the same start
// (an export into the game's folder from the command line) stands above the prompt and is
// answered first, then the prompt.
#include <fstream>

#include "AppSession.h"

namespace {

using namespace e2e;

class RatingPromptApp : public AppTest {
 protected:
  RatingPromptApp() : AppTest("rating") {}

  // The value under `key` in a section ("strings", "ints") of the settings file, or null.
  json Stored(const char* section, const char* key) const {
    std::ifstream f(dir_ / "config" / "vexelbrush" / "settings.json");
    const json s = f ? json::parse(f, nullptr, false) : json();
    if (!s.is_object() || !s.contains(section) || !s[section].is_object() ||
        !s[section].contains(key))
      return nullptr;
    return s[section][key];
  }
  // The widget that takes a tap at `p`: the last one drawn there.
  static std::string TopAt(const json& map, glm::vec2 p) {
    std::string top;
    for (const json& w : map["widgets"]) {
      const auto& r = w["rect"];
      if (p.x >= r[0].get<float>() && p.y >= r[1].get<float>() &&
          p.x < r[0].get<float>() + r[2].get<float>() &&
          p.y < r[1].get<float>() + r[3].get<float>())
        top = w["name"];
    }
    return top;
  }
  static std::vector<std::string> Screens(const json& map) {
    std::vector<std::string> names;
    if (map.contains("screens") && map["screens"].is_array())
      for (const json& n : map["screens"])
        if (n.is_string()) names.push_back(n);
    return names;
  }
};

// Services where nothing answers, so no run reaches for the real ones.
const std::vector<std::string> kArgs = {"--window",        "960x720",
                                        "--promo-service", "http://127.0.0.1:9",
                                        "--ad-service",    "http://127.0.0.1:9/"};

TEST_F(RatingPromptApp, TheThirdStartAsksForARating) {
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    AppSession session(dir_);
    ASSERT_TRUE(session.StartPastWelcome(kArgs));
    EXPECT_TRUE(Screens(session.Map()).empty()) << "no prompt";
    session.QuitWithEscape("");
    EXPECT_EQ(Stored("strings", "KEY_LONG_GAME_PLAYED"), std::to_string(start));
  }

  AppSession third(dir_);
  ASSERT_TRUE(third.StartPastWelcome(kArgs));
  const json map = third.WaitForMap(
      [](const json& m) { return Screens(m) == std::vector<std::string>{"rateCanvas"}; },
      "the rating prompt");
  ASSERT_TRUE(map.is_object());
  const json* later = Named(map["widgets"], "hideRateCanvas");
  ASSERT_TRUE(later && Named(map["widgets"], "confirmRate") && Named(map["widgets"], "rateCanvas"));
  EXPECT_EQ((*Named(map["widgets"], "rateCanvas"))["text"].get<std::string>().rfind(
                "Enjoying Vexelbrush?\n", 0),
            0u);
  const auto& r = (*later)["rect"];
  third.ClickAt(
      {r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f});
  EXPECT_TRUE(
      third.WaitForMap([](const json& m) { return Screens(m).empty(); }, "the prompt closed")
          .is_object());
  third.QuitWithEscape("rating_third_start.png");
  EXPECT_EQ(Stored("strings", "KEY_LONG_GAME_PLAYED"), "3");
  EXPECT_TRUE(Stored("ints", "KEY_BOOL_RATED").is_null()) << "Later stores nothing";
}

TEST_F(RatingPromptApp, AMessageOfTheThirdStartIsAnsweredBeforeThePrompt) {
  // Two starts so far, and a game folder to export into.
  fs::create_directories(dir_ / "config" / "vexelbrush");
  std::ofstream(dir_ / "config" / "vexelbrush" / "settings.json")
      << R"({"strings": {"KEY_LONG_GAME_PLAYED": "2"}, "ints": {}})";
  const fs::path game = dir_ / "storage" / "games" / "com.mojang" / "minecraftpe";
  fs::create_directories(game);
  std::vector<std::string> args = kArgs;
  args.insert(args.end(), {"--export-game", (dir_ / "storage").string()});

  AppSession third(dir_);
  ASSERT_TRUE(third.StartPastWelcome(args));
  json map = third.WaitForMap(
      [](const json& m) {
        return Screens(m) == std::vector<std::string>{"rateCanvas", "infoCanvas"};
      },
      "the success message over the rating prompt");
  ASSERT_TRUE(map.is_object());
  EXPECT_TRUE(fs::exists(game / "custom.png"));
  const json* ok = Named(map["widgets"], "infoButton");
  ASSERT_TRUE(ok && Named(map["widgets"], "infoCanvas"));
  EXPECT_EQ((*Named(map["widgets"], "infoCanvas"))["text"], "Success!\nPlease restart MCPE :D");
  EXPECT_EQ(TopAt(map, CentreOf(*ok)), "infoButton") << "nothing over the message's button";
  third.ClickAt(CentreOf(*ok));

  map = third.WaitForMap(
      [](const json& m) { return Screens(m) == std::vector<std::string>{"rateCanvas"}; },
      "the prompt after the message");
  ASSERT_TRUE(map.is_object());
  const json* later = Named(map["widgets"], "hideRateCanvas");
  ASSERT_TRUE(later);
  EXPECT_EQ(TopAt(map, CentreOf(*later)), "hideRateCanvas");
  third.ClickAt(CentreOf(*later));
  EXPECT_TRUE(third.WaitForMap([](const json& m) { return Screens(m).empty(); }, "both answered")
                  .is_object());
  third.QuitWithEscape("rating_with_message.png");
  EXPECT_EQ(Stored("strings", "KEY_LONG_GAME_PLAYED"), "3");
}

}  // namespace
