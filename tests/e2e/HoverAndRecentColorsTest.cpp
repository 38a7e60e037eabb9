// The cell under the pointer and the recent colours in the real app under Xvfb, with real X
// input (xdotool), by UI-map names: the pointer moved over a face with the pencil on outlines
// the cell (the map's hoverCell, and the frame's ring in the last screenshot); two colours
// painted with become the options screen's swatches, a tap on recentColor1 picks the older
// one, and a second start with the same HOME still has them while the colour is the default.
#include "AppSession.h"

namespace {

using namespace e2e;

constexpr engine::Rgba8 kDefault{0x3B, 0x99, 0xD8, 255};

class HoverAndRecentColors : public AppTest {
 protected:
  HoverAndRecentColors() : AppTest("hover-recent") {}
};

// The screenshot's pixel at a point of cell (col, row) given in cells (0.5 is the middle).
engine::Rgba8 PixelAt(const engine::Image& shot, const json& face, float col, float row) {
  const glm::vec2 p = CellCentre(face, col - 0.5f, row - 0.5f);
  return shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
}

TEST_F(HoverAndRecentColors, ThePencilOutlinesTheCellUnderThePointer) {
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720"}));
  ASSERT_TRUE(session.ClickNamed("buttonPencil"));
  const json start = session.Map();
  const json* found = Named(start["faces"], "Body.front");
  ASSERT_TRUE(found);
  const json face = *found;
  constexpr int kCol = 4, kRow = 6;
  session.MoveTo(CellCentre(face, kCol, kRow));
  const json hovered = session.WaitForMap(
      [](const json& m) { return m.contains("hoverCell") && m["hoverCell"].is_object(); },
      "a hovered cell");
  ASSERT_TRUE(hovered.is_object());
  EXPECT_EQ(hovered["hoverCell"],
            (json{{"face", "Body.front"}, {"i", kCol}, {"j", kRow}, {"isClothing", false}}));
  const engine::Image shot = session.QuitWithEscape("hover_outline.png");
  ASSERT_FALSE(shot.empty());
  // Along the cell's middle row, each third of the cell toward an edge has pixels of the
  // frame: unlike the cell's skin colour and the neighbour's on that side (the frame is dark at
  // the edge, light inward); the middle of the cell and the neighbours' middles show the skin.
  for (const int side : {-1, 1}) {
    const engine::Rgba8 neighbour = Skin(face, kCol + side, kRow);
    int framed = 0;
    for (int step = 0; step <= 16; ++step) {
      const float into = 0.4f * static_cast<float>(step) / 16.0f;  // from the edge, in cells
      const float at = side < 0 ? kCol + into : kCol + 1.0f - into;
      const engine::Rgba8 p = PixelAt(shot, face, at, kRow + 0.5f);
      if (!Near(p, Skin(face, kCol, kRow), 40) && !Near(p, neighbour, 40)) ++framed;
    }
    EXPECT_GT(framed, 0) << "the outline on the side " << side;
  }
  EXPECT_TRUE(Near(PixelAt(shot, face, kCol + 0.5f, kRow + 0.5f), Skin(face, kCol, kRow)));
  for (int col : {kCol - 1, kCol + 1})
    EXPECT_TRUE(Near(PixelAt(shot, face, col + 0.5f, kRow + 0.5f), Skin(face, col, kRow)));
}

TEST_F(HoverAndRecentColors, PaintedColoursArePickedInOneTapAndKeptAcrossStarts) {
  json face;
  engine::Rgba8 older{};
  {
    AppSession session(dir_);
    ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720"}));
    ASSERT_TRUE(session.ClickNamed("buttonPencil"));
    const json start = session.Map();
    const json* found = Named(start["faces"], "Body.front");
    ASSERT_TRUE(found);
    face = *found;
    // Two palette colours, one cell each.
    for (int k : {1, 22}) {
      ASSERT_TRUE(session.ClickNamed("buttonColor"));
      ASSERT_TRUE(session.ClickNamed("buttonGrid"));
      const json m = session.WaitForMap(
          [](const json& map) { return Named(map["widgets"], "ColorCell") != nullptr; },
          "the palette");
      std::vector<const json*> cells;
      for (const json& w : m["widgets"])
        if (w["name"] == "ColorCell") cells.push_back(&w);
      ASSERT_EQ(cells.size(), 56u);
      session.ClickAt(CentreOf(*cells[static_cast<std::size_t>(k)]));
      session.WaitForMap([](const json& map) { return map["screens"] == json::array(); },
                         "the palette closed");
      session.ClickAt(CellCentre(face, 1 + k % 3, 2));
    }
    older = {0x9d, 0x25, 0x29, 255};  // palette cell 1
    ASSERT_TRUE(session.ClickNamed("buttonColor"));
    session.WaitForMap(
        [](const json& m) {
          return Named(m["widgets"], "recentColor1") && !Named(m["widgets"], "recentColor2");
        },
        "two swatches");
    ASSERT_TRUE(session.ClickNamed("recentColor1"));
    session.WaitForMap([](const json& map) { return map["screens"] == json::array(); },
                       "the options screen closed");
    session.ClickAt(CellCentre(face, 5, 8));
    session.MoveTo({480, 700});  // off the model, so no outline in the picture
    const engine::Image shot = session.QuitWithEscape("recent_pick.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(Near(PixelAt(shot, face, 5.5f, 8.5f), older)) << "painted with the older colour";
  }
  AppSession again(dir_);
  ASSERT_TRUE(again.StartPastWelcome({"--window", "960x720"}));
  ASSERT_TRUE(again.ClickNamed("buttonPencil"));
  ASSERT_TRUE(again.ClickNamed("buttonColor"));
  const json m = again.WaitForMap(
      [](const json& map) { return Named(map["widgets"], "recentColor0") != nullptr; },
      "the swatches after a restart");
  EXPECT_TRUE(Named(m["widgets"], "recentColor1"));
  EXPECT_FALSE(Named(m["widgets"], "recentColor2"));
  ASSERT_TRUE(again.ClickNamed("buttonCancel"));
  again.WaitForMap([](const json& map) { return map["screens"] == json::array(); },
                   "the options screen closed");
  again.ClickAt(CellCentre(face, 6, 9));
  again.MoveTo({480, 700});
  const engine::Image shot = again.QuitWithEscape("recent_restart.png");
  ASSERT_FALSE(shot.empty());
  EXPECT_TRUE(Near(PixelAt(shot, face, 6.5f, 9.5f), kDefault)) << "the colour starts as 3B99D8";
}

}  // namespace
