// The editing loop in the real app under Xvfb, driven by real X input events (xdotool): wait
// out the welcome panel and tap it away, pick the pencil from the toolbar, drag a stroke
// across the front of the body in the default colour, and in a second run take the stroke
// back with Ctrl+Z. Escape ends each run, and the last frame's screenshot must show the
// stroke's colour along the stroke after painting and the skin's own colours there after the
// undo. Widgets are found by name and the face by its screen corners in the --ui-map file,
// whose window pixels are the window's own coordinates.
#include "AppSession.h"

namespace {

// The default painting colour "3B99D8".
constexpr engine::Rgba8 kStrokeColour{0x3B, 0x99, 0xD8, 255};
// The stroke runs along this row of the body's front (8 x 12 cells, row 0 at the top-left
// corner of the map's corners), from the first column to the last.
constexpr int kRow = 6;

using namespace e2e;

class EditingLoop : public AppTest {
 protected:
  EditingLoop() : AppTest("edit") {}

  struct Run {
    engine::Image shot;  // rows bottom-up
    json face;           // "Body.front" as the map had it
    engine::Rgba8 At(glm::vec2 p) const {
      return shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
    }
  };

  // Starts the app, paints the stroke with the pencil, undoes it if asked, quits with Escape.
  Run PaintStroke(bool undo) {
    Run run;
    // Each run starts from the default skin, not from the last run's autosaved stroke.
    fs::remove_all(dir_ / "data");
    AppSession session(dir_);
    if (!session.StartPastWelcome({"--window", "960x720"})) return run;
    const json m = session.Map();
    const json* pencil = Named(m["widgets"], "buttonPencil");
    const json* face = Named(m["faces"], "Body.front");
    if (!pencil || !face) {
      ADD_FAILURE() << "no pencil button or no Body.front in the map";
      return run;
    }
    run.face = *face;
    const auto& r = (*pencil)["rect"];
    session.ClickAt({r[0].get<float>() + r[2].get<float>() * 0.5f,
                     r[1].get<float>() + r[3].get<float>() * 0.5f});

    // The stroke: press on the first cell of the row, drag in small steps, release on the last.
    const int columns = face->at("width");
    session.MoveTo(CellCentre(*face, 0, kRow));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Xdo({"mousedown", "1"}), 0);
    std::this_thread::sleep_for(100ms);
    for (float col = 0.5f; col <= columns - 1; col += 0.5f) {
      session.MoveTo(CellCentre(*face, col, kRow));
      std::this_thread::sleep_for(40ms);
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Xdo({"mouseup", "1"}), 0);
    std::this_thread::sleep_for(300ms);
    if (undo) session.Key("ctrl+z");
    run.shot = session.QuitWithEscape(undo ? "edit_undone.png" : "edit_stroke.png");
    return run;
  }
};

TEST_F(EditingLoop, APencilStrokeShowsItsColourAndCtrlZTakesItBack) {
  const Run painted = PaintStroke(false);
  ASSERT_FALSE(painted.shot.empty());
  ASSERT_TRUE(painted.face.is_object());
  const int columns = painted.face["width"];
  int stroked = 0;
  for (int col = 0; col < columns; ++col)
    stroked += Near(painted.At(CellCentre(painted.face, col, kRow)), kStrokeColour);
  EXPECT_EQ(stroked, columns) << "every cell along the stroke shows 3B99D8";
  // The rows above and below are untouched.
  for (int row : {kRow - 2, kRow + 2})
    for (int col = 0; col < columns; ++col)
      EXPECT_TRUE(
          Near(painted.At(CellCentre(painted.face, col, row)), Skin(painted.face, col, row)))
          << col << "," << row;

  const Run undone = PaintStroke(true);
  ASSERT_FALSE(undone.shot.empty());
  ASSERT_TRUE(undone.face.is_object());
  for (int col = 0; col < columns; ++col) {
    const engine::Rgba8 got = undone.At(CellCentre(undone.face, col, kRow));
    EXPECT_FALSE(Near(got, kStrokeColour)) << "column " << col << " still painted";
    EXPECT_TRUE(Near(got, Skin(undone.face, col, kRow))) << "column " << col << " shows its skin";
  }
}

}  // namespace
