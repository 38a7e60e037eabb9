// The view's gestures in the real app under Xvfb, found by UI-map names: with real X input
// (xdotool) the wheel zooms toward a corner cell and keeps it under the pointer, a right-button
// drag pans the orbit's target, Home brings back the start view, and a double-click does so on
// empty space but not on the model. Touch, for which no real source exists here, comes from the
// app's own --input-script through SDL's queue: a one-finger tap with the pencil paints exactly
// one cell, and a pinch halves the distance.
#include <fstream>

#include "AppSession.h"

namespace {

using namespace e2e;

constexpr engine::Rgba8 kPaint{0x3B, 0x99, 0xD8, 255};  // the default colour "3B99D8"

class ViewGestures : public AppTest {
 protected:
  ViewGestures() : AppTest("view") {}
};

glm::vec3 Vec3(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }
float Distance(const json& m) { return m["orbit"]["distance"].get<float>(); }

// A point of the window on no widget and outside every face's screen corners' box.
glm::vec2 EmptyPoint(const json& m) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const json& f : m["faces"])
    for (const json& c : f["screen"]) {
      const glm::vec2 p{c[0].get<float>(), c[1].get<float>()};
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  for (glm::vec2 p : {glm::vec2(300, 360), glm::vec2(680, 360), glm::vec2(300, 200),
                      glm::vec2(680, 200), glm::vec2(200, 420), glm::vec2(760, 420)}) {
    if (p.x > lo.x - 20 && p.x < hi.x + 20 && p.y > lo.y - 20 && p.y < hi.y + 20) continue;
    bool onWidget = false;
    for (const json& w : m["widgets"]) {
      const auto& r = w["rect"];
      onWidget |= p.x >= r[0].get<float>() && p.y >= r[1].get<float>() &&
                  p.x < r[0].get<float>() + r[2].get<float>() &&
                  p.y < r[1].get<float>() + r[3].get<float>();
    }
    if (!onWidget) return p;
  }
  ADD_FAILURE() << "no empty point in the window";
  return {0, 0};
}

TEST_F(ViewGestures, WheelToThePointerPanHomeAndDoubleClick) {
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720"}));
  const json start = session.WaitForMap([](const json& m) { return m.contains("orbit"); }, "orbit");
  ASSERT_TRUE(start.is_object());
  EXPECT_FLOAT_EQ(Distance(start), 10.0f);
  const json* head = Named(start["faces"], "Head.front");
  ASSERT_TRUE(head);
  const glm::vec2 corner = CellCentre(*head, 0, 0);
  session.MoveTo(corner);
  std::this_thread::sleep_for(150ms);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Xdo({"click", "4"}), 0);  // the wheel away from the user: nearer
    std::this_thread::sleep_for(150ms);
  }
  const json near = session.WaitForMap(
      [](const json& m) { return m.contains("orbit") && Distance(m) == 7.0f; }, "distance 7");
  ASSERT_TRUE(near.is_object());
  const json* headNow = Named(near["faces"], "Head.front");
  ASSERT_TRUE(headNow);
  EXPECT_LT(glm::length(CellCentre(*headNow, 0, 0) - corner), 1.5f)
      << "the corner cell stays under the pointer";

  // A right-button drag pans: the target leaves the character's origin.
  const glm::vec3 target0 = Vec3(start["orbit"]["target"]);
  session.MoveTo({480, 360});
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(Xdo({"mousedown", "3"}), 0);
  for (int k = 1; k <= 10; ++k) {
    session.MoveTo({480.0f + 12.0f * k, 360.0f});
    std::this_thread::sleep_for(30ms);
  }
  EXPECT_EQ(Xdo({"mouseup", "3"}), 0);
  const json panned = session.WaitForMap(
      [&](const json& m) {
        return m.contains("orbit") && glm::length(Vec3(m["orbit"]["target"]) - target0) > 0.5f;
      },
      "a panned target");
  ASSERT_TRUE(panned.is_object());

  auto atStart = [&](const json& m) {
    return m.contains("orbit") && Distance(m) == 10.0f &&
           glm::length(Vec3(m["orbit"]["target"]) - target0) < 1e-4f &&
           glm::length(Vec3(m["camera"]) - Vec3(start["camera"])) < 1e-3f;
  };
  session.Key("Home");
  ASSERT_TRUE(session.WaitForMap(atStart, "the start view after Home").is_object());

  // Off the start view again; a double-click on the model leaves it there.
  session.MoveTo(corner);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(Xdo({"click", "4"}), 0);
  const json off = session.WaitForMap(
      [](const json& m) { return m.contains("orbit") && Distance(m) == 9.0f; }, "distance 9");
  ASSERT_TRUE(off.is_object());
  const json* body = Named(off["faces"], "Body.front");
  ASSERT_TRUE(body);
  session.MoveTo(CellCentre(*body, 4, 6));
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(Xdo({"click", "--repeat", "2", "--delay", "80", "1"}), 0);
  std::this_thread::sleep_for(500ms);
  EXPECT_FLOAT_EQ(Distance(session.Map()), 9.0f) << "a double-click on the model is no reset";
  session.MoveTo(EmptyPoint(off));
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(Xdo({"click", "--repeat", "2", "--delay", "80", "1"}), 0);
  EXPECT_TRUE(session.WaitForMap(atStart, "the start view after a double-click").is_object());
  session.QuitWithEscape("");
}

TEST_F(ViewGestures, AScriptedTapPaintsOneCellAndAPinchZooms) {
  // Where the cells are at the start view, from a first run.
  json startMap;
  {
    AppSession first(dir_ / "first");
    ASSERT_TRUE(first.StartPastWelcome({"--window", "960x720"}));
    startMap = first.Map();
    first.QuitWithEscape("");
  }
  const json* body = Named(startMap["faces"], "Body.front");
  ASSERT_TRUE(body);
  const glm::vec2 cell = CellCentre(*body, 3, 5);
  const fs::path script = dir_ / "touch.txt";
  {
    std::ofstream out(script);
    out << "# the welcome panel takes taps after 3 s\n";
    for (double t : {3.5, 4.0, 4.5})
      out << t << " finger-down 0 480 612\n" << t + 0.03 << " finger-up 0 480 612\n";
    out << "5.5 key p\n";
    out << "6 finger-down 5 " << cell.x << ' ' << cell.y << "\n";
    out << "6.04 finger-up 5 " << cell.x << ' ' << cell.y << "\n";
    // A pinch about the window's middle, the fingers from 80 to 160 pixels apart.
    out << "7 finger-down 1 440 360\n7.03 finger-down 2 520 360\n";
    for (int k = 1; k <= 8; ++k)
      out << 7.1 + 0.05 * k << " finger-move 1 " << 440 - 5 * k << " 360\n"
          << 7.1 + 0.05 * k << " finger-move 2 " << 520 + 5 * k << " 360\n";
    out << "7.7 finger-up 1 400 360\n7.7 finger-up 2 560 360\n";
  }
  fs::create_directories(dir_ / "second");
  AppSession session(dir_ / "second");
  ASSERT_TRUE(
      session.StartPastWelcome({"--window", "960x720", "--input-script", script.string()}, false));
  const json zoomed = session.WaitForMap(
      [](const json& m) { return m.contains("orbit") && std::abs(Distance(m) - 5.0f) < 0.01f; },
      "distance 5 after the pinch");
  ASSERT_TRUE(zoomed.is_object());
  std::this_thread::sleep_for(300ms);
  const json m = session.Map();
  const json* pencil = Named(m["widgets"], "buttonPencil");
  ASSERT_TRUE(pencil);
  EXPECT_TRUE(pencil->value("checked", false)) << "the pencil is on";
  const json* face = Named(m["faces"], "Body.front");
  ASSERT_TRUE(face);
  const json bodyNow = *face;
  const engine::Image shot = session.QuitWithEscape("scripted_touch.png");
  ASSERT_FALSE(shot.empty());
  auto at = [&](int col, int row) {
    const glm::vec2 p = CellCentre(bodyNow, static_cast<float>(col), static_cast<float>(row));
    return shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
  };
  EXPECT_TRUE(Near(at(3, 5), kPaint)) << "the tapped cell shows 3B99D8";
  for (int col = 0; col < 8; ++col) {
    for (int row = 0; row < 12; ++row) {
      if (col != 3 || row != 5) {
        EXPECT_TRUE(Near(at(col, row), Skin(bodyNow, col, row))) << col << "," << row;
      }
    }
  }
}

}  // namespace
