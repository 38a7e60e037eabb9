// The 2D view in the real app under Xvfb, by the UI map's names: T shows it, a pencil click on
// the square of a head-front pixel (textureOrigin + (x, y) * textureScale) paints that pixel,
// the model's cell shows the colour in the last frame's screenshot, and Ctrl+Z takes it back.
#include "AppSession.h"

namespace {

using namespace e2e;

// The default painting colour "3B99D8".
constexpr engine::Rgba8 kStrokeColour{0x3B, 0x99, 0xD8, 255};
// File pixel (11, 11): the head's front (file x 8-15, y 8-15), cell (3, 4) of "Head.front"
// (its row 0 is the face's bottom row, file y 15).
constexpr int kX = 11, kY = 11;
constexpr int kCellI = kX - 8, kCellJ = 15 - kY;

class TextureViewApp : public AppTest {
 protected:
  TextureViewApp() : AppTest("flat") {}

  engine::Image Run(bool undo, json& face) {
    fs::remove_all(dir_ / "data");
    AppSession session(dir_);
    if (!session.StartPastWelcome({"--window", "960x720"})) return {};
    session.Key("t");
    const json m = session.WaitForMap(
        [](const json& map) { return map.value("textureScale", 0) >= 2; }, "the 2D view");
    if (!m.is_object()) return {};
    EXPECT_TRUE(Named(m["widgets"], "textureView"));
    if (!session.ClickNamed("buttonPencil")) return {};
    const float scale = m["textureScale"];
    const glm::vec2 origin{m["textureOrigin"][0], m["textureOrigin"][1]};
    const int revision = session.Map().value("skinRevision", 0);
    session.ClickAt(origin + (glm::vec2(kX, kY) + 0.5f) * scale);
    session.WaitForMap(
        [revision](const json& map) { return map.value("skinRevision", 0) > revision; },
        "the click's change of the skin");
    if (undo) {
      const int painted = session.Map().value("skinRevision", 0);
      session.Key("ctrl+z");
      session.WaitForMap(
          [painted](const json& map) { return map.value("skinRevision", 0) > painted; },
          "the undo's change of the skin");
    }
    const json last = session.Map();
    const json* f = Named(last["faces"], "Head.front");
    if (f) face = *f;
    return session.QuitWithEscape(undo ? "flat_undone.png" : "flat_painted.png");
  }
};

engine::Rgba8 At(const engine::Image& shot, glm::vec2 p) {
  return shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
}

TEST_F(TextureViewApp, APencilClickInTheViewPaintsTheModelsCellAndCtrlZTakesItBack) {
  json face;
  const engine::Image painted = Run(false, face);
  ASSERT_FALSE(painted.empty());
  ASSERT_TRUE(face.is_object()) << "Head.front in the map";
  EXPECT_TRUE(Near(At(painted, CellCentre(face, kCellI, kCellJ)), kStrokeColour))
      << "the model's cell shows the colour";
  EXPECT_FALSE(Near(At(painted, CellCentre(face, kCellI + 2, kCellJ)), kStrokeColour))
      << "and its neighbour does not";
  json after;
  const engine::Image undone = Run(true, after);
  ASSERT_FALSE(undone.empty());
  ASSERT_TRUE(after.is_object());
  EXPECT_FALSE(Near(At(undone, CellCentre(after, kCellI, kCellJ)), kStrokeColour))
      << "Ctrl+Z took it back";
}

}  // namespace
