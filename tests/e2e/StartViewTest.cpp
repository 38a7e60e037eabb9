// The real app under Xvfb: renders the start view (and a few other views) with --screenshot
// and --ui-map, and checks what a person would: the character stands upright in the middle,
// the default skin's face is on the front of the head as drawn in the file, left and right are
// not swapped, and every face seen shows its rectangle of the skin the way the game draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>

#include "AppSession.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Shot {
  json map;
  engine::Image image;  // rows bottom-up
  int height = 0;
  engine::Rgba8 At(float x, float y) const {  // window pixels, top-left origin
    return image.GetPixel8(static_cast<int>(x), height - 1 - static_cast<int>(y));
  }
};

class StartView : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "needs Xvfb, which gives the test a display of its own";
    if (!e2e::Output({"xdotool", "version"})) GTEST_SKIP() << "needs xdotool";
    dir_ = fs::temp_directory_path() / ("vx-e2e-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    ASSERT_TRUE(
        engine::LoadPngFile(std::string(VX_TEST_SRC_DIR) + "/assets/Skins/steve.png", steve_));
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The editor as it shows after the welcome panel, from the given start view ("YAW,PITCH").
  // The clothing layer starts hidden; `clothing` shows it with the toolbar's button first.
  // A view from below (a negative pitch) is reached as a person reaches it, by a drag upwards
  // from the level view: the camera reads its starting pitch between 0 and 360 degrees, so
  // the first press in rotate mode (the welcome tap) would clamp a negative one to look
  // straight down.
  // `extra`: more options for the app.
  Shot Render(const std::string& view, bool clothing = false,
              const std::vector<std::string>& extra = {}) {
    Shot s;
    // Every render is a first start: a third start in the same folders would bring up the
    // rating prompt over the faces.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    e2e::AppSession session(dir_);
    std::vector<std::string> args = {"--window", "960x720"};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::size_t comma = view.find(',');
    const float pitch = comma == std::string::npos ? 0.0f : std::stof(view.substr(comma + 1));
    if (!view.empty())
      args.insert(args.end(), {"--view", pitch < 0.0f ? view.substr(0, comma) + ",0" : view});
    if (!session.StartPastWelcome(args)) return s;
    if (pitch < 0.0f) {
      // 0.2 degrees of pitch a pixel: the axis's 0.05 a pixel times the camera's y speed of
      // 200 times 0.02. A drag straight up turns the pitch alone.
      const float pixels = -pitch / 0.2f;
      session.Drag({480.0f, 360.0f + pixels * 0.5f}, {480.0f, 360.0f - pixels * 0.5f});
    }
    if (clothing) {
      const nlohmann::json map = session.Map();  // Named points into it
      const nlohmann::json* button = e2e::Named(map["widgets"], "buttonClothing");
      if (!button) {
        ADD_FAILURE() << "no clothing button";
        return s;
      }
      const auto& r = (*button)["rect"];
      session.ClickAt(
          {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2});
      session.WaitForMap([](const nlohmann::json& m) { return m["faces"].size() == 72; },
                         "the clothing layer");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few quiet frames
    s.map = session.Map();
    std::string name =
        "view_" + (view.empty() ? std::string("start") : view) + (clothing ? "_clothing" : "");
    for (const std::string& e : extra) name += "_" + e;
    s.image = session.QuitWithEscape(name + ".png");
    s.height = s.image.height();
    return s;
  }

  // The skin pixel, as stored in the file, that a cell of a face shows.
  engine::Rgba8 Expected(const json& face, int col, int row) const {
    const int h = face["height"];
    const int skinRow =
        face["skinY"].get<int>() + (face["reversedPixel"].get<bool>() ? h - 1 - row : row);
    return steve_.GetPixel8(face["skinX"].get<int>() + col, skinRow);
  }

  // Centre of cell (col, row) in window pixels, from the grid's outer corners.
  static glm::vec2 CellCentre(const json& face, int col, int row) {
    const auto& s = face["screen"];
    auto p = [&](int k) { return glm::vec2(s[k][0].get<float>(), s[k][1].get<float>()); };
    const float u = (col + 0.5f) / face["width"].get<float>(),
                v = (row + 0.5f) / face["height"].get<float>();
    return glm::mix(glm::mix(p(0), p(1), u), glm::mix(p(3), p(2), u), v);
  }

  static const json* Face(const Shot& s, const std::string& name) {
    for (const json& f : s.map["faces"])
      if (f["name"] == name) return &f;
    return nullptr;
  }

  // Share of a face's visible cells whose screen colour is the skin's. Base cells under an
  // opaque clothing pixel and clothing cells that are not opaque are not drawn there: skipped.
  double Matching(const Shot& s, const std::string& name) {
    const json* face = Face(s, name);
    if (!face) return 0.0;
    const bool clothing = (*face)["isClothing"];
    const json* cloth = clothing ? nullptr : Face(s, ClothOf(name));
    int checked = 0, matched = 0;
    for (int c = 0; c < (*face)["width"].get<int>(); ++c)
      for (int r = 0; r < (*face)["height"].get<int>(); ++r) {
        const engine::Rgba8 want = Expected(*face, c, r);
        if (clothing && want.a < 255) continue;
        if (cloth && Expected(*cloth, c, r).a == 255) continue;
        const glm::vec2 p = CellCentre(*face, c, r);
        const engine::Rgba8 got = s.At(p.x, p.y);
        ++checked;
        matched += std::abs(got.r - want.r) <= 6 && std::abs(got.g - want.g) <= 6 &&
                   std::abs(got.b - want.b) <= 6;
      }
    return checked ? static_cast<double>(matched) / checked : 0.0;
  }

  static std::string ClothOf(const std::string& face) {
    const auto dot = face.find('.');
    return face.substr(0, dot) + "Cloth" + face.substr(dot);
  }

  fs::path dir_;
  engine::Image steve_;
};

TEST_F(StartView, CharacterStandsUprightInTheMiddle) {
  const Shot s = Render("");
  EXPECT_EQ(s.map["window"]["width"], 960);
  EXPECT_EQ(s.map["window"]["height"], 720);
  EXPECT_EQ(s.image.width(), 960);
  // The clothing layer is hidden after start: the 36 base faces are shown.
  EXPECT_EQ(s.map["faces"].size(), 36u);
  for (const json& f : s.map["faces"]) EXPECT_FALSE(f["isClothing"].get<bool>());
  const auto& cam = s.map["camera"];
  EXPECT_NEAR(std::hypot(cam[0].get<float>(), cam[1].get<float>(), cam[2].get<float>()), 10.0f,
              1e-3f);

  glm::vec2 lo(1e9f), hi(-1e9f);
  std::map<std::string, float> meanY;
  for (const json& f : s.map["faces"]) {
    for (const json& p : f["screen"]) {
      lo = glm::min(lo, glm::vec2(p[0], p[1]));
      hi = glm::max(hi, glm::vec2(p[0], p[1]));
    }
    const std::string part =
        f["name"].get<std::string>().substr(0, f["name"].get<std::string>().find('.'));
    meanY[part] += f["screen"][0][1].get<float>();
  }
  const glm::vec2 centre = (lo + hi) * 0.5f;
  EXPECT_NEAR(centre.x, 480.0f, 96.0f);
  EXPECT_NEAR(centre.y, 360.0f, 72.0f);
  EXPECT_GT(hi.y - lo.y, 1.3f * (hi.x - lo.x)) << "taller than wide: standing";
  EXPECT_LT(meanY["Head"], meanY["Body"]);  // screen y grows downwards
  EXPECT_LT(meanY["Body"], meanY["RightLeg"]);
  // The model covers its part of the frame: the background is not everywhere.
  const engine::Rgba8 background = s.At(5, 5);
  const engine::Rgba8 middle = s.At(centre.x, centre.y);
  EXPECT_NE(middle, background);
}

TEST_F(StartView, FaceIsOnTheFrontOfTheHeadAndSidesAreNotSwapped) {
  const Shot s = Render("");
  EXPECT_GT(Matching(s, "Head.front"), 0.9);
  const json* front = Face(s, "Head.front");
  ASSERT_TRUE(front);
  // The picture's left column (the character's right) is on the viewer's left.
  EXPECT_LT((*front)["screen"][0][0].get<float>(), (*front)["screen"][1][0].get<float>());
  // The character's right arm is on the viewer's left of its left arm.
  EXPECT_LT((*Face(s, "RightArm.front"))["screen"][0][0].get<float>(),
            (*Face(s, "LeftArm.front"))["screen"][0][0].get<float>());
}

TEST_F(StartView, EveryFaceShowsItsRectangleFromEverySide) {
  struct View {
    const char* view;
    std::vector<const char*> faces;
    bool clothing = false;
  };
  const std::vector<View> views = {
      {"",
       {"Head.front", "Head.right", "Body.front", "RightArm.front", "RightArm.right",
        "LeftArm.front", "RightLeg.front", "RightLeg.right", "LeftLeg.front"}},
      {"", {"Head.front", "Body.front", "HeadCloth.front", "BodyCloth.front"}, true},
      {"205,10",
       {"Head.back", "Head.left", "Body.back", "LeftArm.back", "LeftArm.left", "RightArm.back",
        "LeftLeg.back", "LeftLeg.left", "RightLeg.back"}},
      {"25,60", {"Head.top", "RightArm.top"}},
      {"-25,60", {"LeftArm.top", "Head.top"}},
      {"25,-60", {"RightArm.bottom", "RightLeg.bottom", "LeftLeg.bottom"}},
      {"-25,-60", {"LeftArm.bottom", "LeftLeg.bottom"}},
  };
  for (const View& v : views) {
    const Shot s = Render(v.view, v.clothing);
    for (const char* f : v.faces)
      EXPECT_GT(Matching(s, f), 0.85)
          << f << " from view '" << v.view << "'" << (v.clothing ? " with clothing" : "");
  }
}

// The phone's API draws the editor as desktop OpenGL does: the model exactly (the same cells,
// depths and colours), the interface within a step of rounding (its filtering may round a
// channel the other way).
TEST_F(StartView, OpenGlEsDrawsTheEditorAsDesktopOpenGlDoes) {
  const Shot desktop = Render("", false, {"--gl", "desktop"});
  const Shot es = Render("", false, {"--gl", "es"});
  ASSERT_EQ(desktop.image.width(), 960);
  ASSERT_EQ(es.image.width(), desktop.image.width());
  ASSERT_EQ(es.image.height(), desktop.image.height());
  ASSERT_EQ(es.map["faces"].size(), 36u);
  // Window pixels inside a face's quad (its corners run round it either way).
  const auto onModel = [&](float x, float y) {
    for (const json& f : desktop.map["faces"]) {
      const auto& q = f["screen"];
      int sign = 0;
      bool inside = true;
      for (int k = 0; k < 4 && inside; ++k) {
        const glm::vec2 a(q[k][0].get<float>(), q[k][1].get<float>());
        const glm::vec2 b(q[(k + 1) % 4][0].get<float>(), q[(k + 1) % 4][1].get<float>());
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const int side = cross > 0.0f ? 1 : cross < 0.0f ? -1 : 0;
        if (side != 0 && sign != 0 && side != sign) inside = false;
        if (side != 0) sign = side;
      }
      if (inside) return true;
    }
    return false;
  };
  int model = 0, modelOff = 0, off = 0, farOff = 0;
  for (int y = 0; y < desktop.height; ++y)
    for (int x = 0; x < desktop.image.width(); ++x) {
      const engine::Rgba8 a = desktop.At(x, y), b = es.At(x, y);
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      off += d > 0;
      farOff += d > 1;
      if (onModel(x + 0.5f, y + 0.5f)) {
        ++model;
        modelOff += d > 0;
      }
    }
  EXPECT_GT(model, 20000) << "the model covers a good part of the window";
  EXPECT_EQ(modelOff, 0) << "model pixels differ";
  EXPECT_EQ(farOff, 0) << "pixels differ by more than 1/255 (" << off << " by 1/255)";
}

}  // namespace
