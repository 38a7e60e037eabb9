// Mirror painting in the real app under Xvfb, by UI-map names: the pencil from the toolbar,
// the mirror switched on with the X key (the map's "mirror" turns true and `buttonMirror` is
// ringed), one click on a cell of the right arm's front; the last frame's screenshot shows
// the default colour on that cell and on its image on the left arm's front (column flipped,
// row kept). In a second run one Ctrl+Z after the click takes back both.
#include "AppSession.h"

namespace {

// The default painting colour "3B99D8".
constexpr engine::Rgba8 kInk{0x3B, 0x99, 0xD8, 255};
constexpr int kCol = 1, kRow = 5;

using namespace e2e;

class MirrorPainting : public AppTest {
 protected:
  MirrorPainting() : AppTest("mirror") {}

  struct Run {
    engine::Image shot;  // rows bottom-up
    json arm, other;     // "RightArm.front" and "LeftArm.front" as the map had them
    engine::Rgba8 At(glm::vec2 p) const {
      return shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
    }
  };

  Run Paint(bool undo) {
    Run run;
    fs::remove_all(dir_ / "data");  // each run from the default skin
    AppSession session(dir_);
    if (!session.StartPastWelcome({"--window", "960x720"})) return run;
    if (!session.ClickNamed("buttonPencil")) return run;
    session.Key("x");
    const json m = session.WaitForMap(
        [](const json& map) {
          const json* button = Named(map["widgets"], "buttonMirror");
          return map.value("mirror", false) && button && button->value("checked", false);
        },
        "mirror on, buttonMirror ringed");
    const json* arm = m.is_object() ? Named(m["faces"], "RightArm.front") : nullptr;
    const json* other = m.is_object() ? Named(m["faces"], "LeftArm.front") : nullptr;
    if (!arm || !other) {
      ADD_FAILURE() << "no arm fronts in the map";
      return run;
    }
    run.arm = *arm;
    run.other = *other;
    const auto revision = m["skinRevision"].get<std::uint64_t>();
    session.ClickAt(CellCentre(*arm, kCol, kRow));
    session.WaitForMap(
        [revision](const json& map) { return map["skinRevision"].get<std::uint64_t>() > revision; },
        "the click's paint");
    if (undo) session.Key("ctrl+z");
    run.shot = session.QuitWithEscape(undo ? "mirror_undone.png" : "mirror_painted.png");
    return run;
  }
};

TEST_F(MirrorPainting, AClickPaintsTheCellAndItsImageAndOneUndoTakesBackBoth) {
  const Run painted = Paint(false);
  ASSERT_FALSE(painted.shot.empty());
  ASSERT_TRUE(painted.arm.is_object() && painted.other.is_object());
  const int image = painted.other["width"].get<int>() - 1 - kCol;
  EXPECT_TRUE(Near(painted.At(CellCentre(painted.arm, kCol, kRow)), kInk)) << "the cell clicked";
  EXPECT_TRUE(Near(painted.At(CellCentre(painted.other, image, kRow)), kInk)) << "its image";
  // Its neighbours on the other arm keep the skin's colours.
  for (int row : {kRow - 1, kRow + 1})
    EXPECT_TRUE(
        Near(painted.At(CellCentre(painted.other, image, row)), Skin(painted.other, image, row)))
        << "row " << row;

  const Run undone = Paint(true);
  ASSERT_FALSE(undone.shot.empty());
  ASSERT_TRUE(undone.arm.is_object() && undone.other.is_object());
  EXPECT_TRUE(Near(undone.At(CellCentre(undone.arm, kCol, kRow)), Skin(undone.arm, kCol, kRow)));
  EXPECT_TRUE(
      Near(undone.At(CellCentre(undone.other, image, kRow)), Skin(undone.other, image, kRow)));
}

}  // namespace
