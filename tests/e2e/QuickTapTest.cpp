// A quick tap on the model in the real app under Xvfb: after the welcome panel is tapped away
// and the pencil picked from the toolbar, one `xdotool click 1` (press and release sent back to
// back, so both usually reach the app within one frame) on a cell of the body's front must
// paint that cell, and only that cell, in the default colour. Escape ends the run and the last
// frame's screenshot is read at the cells' centres taken from the --ui-map file.
#include "AppSession.h"

namespace {

using namespace e2e;

constexpr engine::Rgba8 kPaint{0x3B, 0x99, 0xD8, 255};  // the default colour "3B99D8"
constexpr int kCol = 3, kRow = 5;                       // a cell of Body.front (8 x 12)

class QuickTap : public AppTest {
 protected:
  QuickTap() : AppTest("tap") {}
};

TEST_F(QuickTap, AOneEventClickWithThePencilPaintsExactlyTheCellUnderIt) {
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720"}));
  const json m = session.Map();
  const json* pencil = Named(m["widgets"], "buttonPencil");
  const json* found = Named(m["faces"], "Body.front");
  ASSERT_TRUE(pencil && found) << "no pencil button or no Body.front in the map";
  const json face = *found;
  const auto& r = (*pencil)["rect"];
  session.ClickAt(
      {r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f});

  // Hover first, so the press carries no movement; then the one-event click.
  session.MoveTo(CellCentre(face, kCol, kRow));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(Xdo({"click", "1"}), 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(session.Map().value("screens", json("none listed")), json::array())
      << "no screen opened on the way";
  const engine::Image shot = session.QuitWithEscape("quick_tap.png");
  ASSERT_FALSE(shot.empty());
  auto at = [&](int col, int row) {
    const glm::vec2 p = CellCentre(face, static_cast<float>(col), static_cast<float>(row));
    return shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
  };

  EXPECT_TRUE(Near(at(kCol, kRow), kPaint)) << "the tapped cell shows 3B99D8";
  for (int col = kCol - 2; col <= kCol + 2; ++col) {
    for (int row = kRow - 2; row <= kRow + 2; ++row) {
      if (col == kCol && row == kRow) continue;
      EXPECT_TRUE(Near(at(col, row), Skin(face, col, row))) << col << "," << row << " untouched";
    }
  }
}

}  // namespace
