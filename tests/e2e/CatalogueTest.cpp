// The skin catalogue in the real app under Xvfb, with a skin service of our own on loopback
// (--skin-service): the toolbar's new-skin button, the new-skin screen's catalogue button, the
// first page's eight names asked for in order, one tap on a preview, and the character
// wearing that player's skin in the last frame's screenshot; a slow page turned past, whose
// late answers land nowhere.
#include <algorithm>
#include <mutex>
#include <optional>

#include "AppSession.h"
#include "platform/LoopbackServer.h"

namespace {

using namespace e2e;

// Player k's skin: one colour all over, so any cell of the model shows it; k from 0 to 23.
engine::Rgba8 ColourOf(int k) {
  return {static_cast<std::uint8_t>(20 + 9 * k), static_cast<std::uint8_t>(230 - 8 * k),
          static_cast<std::uint8_t>(60 + (37 * k) % 160), 255};
}

std::string SolidSkin(engine::Rgba8 c) {
  engine::Image skin(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) skin.SetPixel8(x, y, c);
  std::vector<std::uint8_t> bytes;
  engine::EncodePng(skin, bytes);
  return {bytes.begin(), bytes.end()};
}

std::vector<std::string> CatalogueNames() {
  std::ifstream in(std::string(VX_TEST_SRC_DIR) + "/assets/catalog.txt", std::ios::binary);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) names.push_back(line);
  return names;
}

glm::vec2 CentreOf(const json& widget) {
  const auto& r = widget["rect"];
  return {r[0].get<float>() + r[2].get<float>() * 0.5f,
          r[1].get<float>() + r[3].get<float>() * 0.5f};
}

bool Listed(const json& map, const char* screen) {
  if (!map.contains("screens")) return false;
  for (const json& s : map["screens"])
    if (s == screen) return true;
  return false;
}

class Catalogue : public AppTest {
 protected:
  Catalogue() : AppTest("catalogue") {}

  // Through the toolbar's new-skin button and the new-skin screen's catalogue button to the
  // catalogue; its map then (null on failure).
  static json OpenCatalogue(AppSession& session) {
    const json start = session.Map();
    const json* newButton = Named(start["widgets"], "buttonNew");
    EXPECT_TRUE(newButton) << "the toolbar's new-skin button";
    if (!newButton) return json();
    session.ClickAt(CentreOf(*newButton));
    json m =
        session.WaitForMap([](const json& map) { return Named(map["widgets"], "catalogButton"); },
                           "the new-skin screen");
    if (!m.is_object()) return m;
    session.ClickAt(CentreOf(*Named(m["widgets"], "catalogButton")));
    return session.WaitForMap(
        [](const json& map) {
          return Listed(map, "catalogCanvas") && !Listed(map, "newCharacter") &&
                 Named(map["widgets"], "applySkin3");
        },
        "the catalogue instead of the new-skin screen");
  }

  // Taps a slot (the catalogue then closes) and quits; whether the body's front shows `want`.
  static void ExpectTapApplies(AppSession& session, const json& catalogue, const char* slot,
                               engine::Rgba8 want, const char* keepAs) {
    session.ClickAt(CentreOf(*Named(catalogue["widgets"], slot)));
    const json m = session.WaitForMap([](const json& map) { return !Listed(map, "catalogCanvas"); },
                                      "the catalogue closed after the tap");
    ASSERT_TRUE(m.is_object());
    EXPECT_EQ(m.value("screens", json("none listed")), json::array()) << "back to the editor";
    const json* found = Named(m["faces"], "Body.front");
    ASSERT_TRUE(found);
    const json face = *found;
    const engine::Image shot = session.QuitWithEscape(keepAs);
    ASSERT_FALSE(shot.empty());
    for (const auto& [col, row] : {std::pair{1, 1}, {4, 6}, {6, 10}}) {
      const glm::vec2 p = CellCentre(face, static_cast<float>(col), static_cast<float>(row));
      const engine::Rgba8 got =
          shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
      EXPECT_TRUE(Near(got, want)) << "cell " << col << "," << row << " shows " << int(got.r) << ","
                                   << int(got.g) << "," << int(got.b);
    }
  }
};

TEST_F(Catalogue, TheFirstPageComesFromTheServiceAndATapLoadsThatSkin) {
  const std::vector<std::string> names = CatalogueNames();
  ASSERT_GE(names.size(), 8u);
  std::mutex mutex;
  std::vector<std::string> asked;
  LoopbackServer service;
  service.server().Get(
      R"(/skin/(.*)\.png)", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        {
          const std::lock_guard lock(mutex);
          asked.push_back(name);
        }
        for (std::size_t k = 0; k < 8 && k < names.size(); ++k)
          if (names[k] == name)
            return res.set_content(SolidSkin(ColourOf(static_cast<int>(k))), "image/png");
        res.status = 404;
      });
  ASSERT_TRUE(service.Start());

  AppSession session(dir_);
  ASSERT_TRUE(
      session.StartPastWelcome({"--window", "960x720", "--skin-service", service.Url("/skin/")}));
  const json m = OpenCatalogue(session);
  ASSERT_TRUE(m.is_object());

  // The eight answers come within a few frames; wait for all of them to be asked for.
  const auto deadline = std::chrono::steady_clock::now() + testtime::Stretched(10s);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      const std::lock_guard lock(mutex);
      if (asked.size() >= 8) break;
    }
    std::this_thread::sleep_for(20ms);
  }
  std::this_thread::sleep_for(500ms);  // the answers reach their slots
  {
    const std::lock_guard lock(mutex);
    // The eight requests run side by side, so they reach the server in any order.
    std::vector<std::string> want(names.begin(), names.begin() + 8);
    std::sort(want.begin(), want.end());
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, want) << "page 1's names, each once";
  }

  ExpectTapApplies(session, m, "applySkin3", ColourOf(3), "catalogue_apply.png");
  service.Stop();
}

// Page 2's answers take 4 s; turned past it to page 3, whose answers come at once, the slots
// show and apply page 3's skins: page 2's late answers never land.
TEST_F(Catalogue, ALateAnswerOfAnEarlierPageNeverLandsOnThePageShown) {
  const std::vector<std::string> names = CatalogueNames();
  ASSERT_GE(names.size(), 24u);
  std::mutex mutex;
  std::optional<std::chrono::steady_clock::time_point> slowAsked;
  LoopbackServer service;
  // Page 2's handlers sit out their delay on workers of their own.
  service.server().new_task_queue = [] { return new httplib::ThreadPool(40); };
  service.server().Get(
      R"(/skin/(.*)\.png)", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        for (std::size_t k = 0; k < 24; ++k) {
          if (names[k] != name) continue;
          if (k >= 8 && k < 16) {
            {
              const std::lock_guard lock(mutex);
              if (!slowAsked) slowAsked = std::chrono::steady_clock::now();
            }
            std::this_thread::sleep_for(4s);
          }
          return res.set_content(SolidSkin(ColourOf(static_cast<int>(k))), "image/png");
        }
        res.status = 404;
      });
  ASSERT_TRUE(service.Start());

  AppSession session(dir_);
  ASSERT_TRUE(
      session.StartPastWelcome({"--window", "960x720", "--skin-service", service.Url("/skin/")}));
  const json m = OpenCatalogue(session);
  ASSERT_TRUE(m.is_object());
  std::this_thread::sleep_for(500ms);  // page 1 comes
  session.ClickAt(CentreOf(*Named(m["widgets"], "nextPage")));
  session.ClickAt(CentreOf(*Named(m["widgets"], "nextPage")));
  ASSERT_TRUE(session
                  .WaitForMap(
                      [](const json& map) {
                        const json* field = Named(map["widgets"], "pageInput");
                        return field && field->value("text", "") == "3";
                      },
                      "page 3 in the page field")
                  .is_object());
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  std::optional<std::chrono::steady_clock::time_point> asked;
  while (!asked && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
    const std::lock_guard lock(mutex);
    asked = slowAsked;
  }
  ASSERT_TRUE(asked) << "page 2 was asked for";
  std::this_thread::sleep_until(*asked + 5s);  // page 2's answers are out (or refused)

  ExpectTapApplies(session, m, "applySkin4", ColourOf(20), "catalogue_late_answer.png");
  service.Stop();
}

}  // namespace
