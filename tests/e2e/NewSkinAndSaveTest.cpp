// The new-skin and save screens in the real app under Xvfb, with real X input (xdotool): a
// cell painted with the pencil goes back to the default skin when the new-skin screen is
// opened from the toolbar and its default-skin button is clicked (the same strokes without it
// keep the paint, so the run shows the button's doing); the save screen opens from the
// toolbar and its close button takes it away. The open screens are read from the --ui-map
// file, the cells from the last frame's screenshot.
#include "AppSession.h"

namespace {

using namespace e2e;

constexpr engine::Rgba8 kPaint{0x3B, 0x99, 0xD8, 255};  // the default colour "3B99D8"
constexpr int kCol = 3, kRow = 5;                       // a cell of Body.front (8 x 12)

class NewSkinAndSave : public AppTest {
 protected:
  NewSkinAndSave() : AppTest("screens") {}

  static void WaitForScreens(AppSession& session, const json& screens, const char* what) {
    session.WaitForMap([&screens](const json& m) { return m.value("screens", json()) == screens; },
                       what);
  }

  // Paints the cell with the pencil, then (if asked) puts the default skin back through the
  // new-skin screen; quits. The colour the cell shows in the last frame, and the skin's own.
  std::pair<engine::Rgba8, engine::Rgba8> PaintThen(bool defaultSkin, const std::string& run) {
    AppSession session(dir_ / run);
    fs::create_directories(dir_ / run);
    if (!session.StartPastWelcome({"--window", "960x720"})) return {};
    const json map = session.Map();
    const json* found = Named(map["faces"], "Body.front");
    if (!found) {
      ADD_FAILURE() << "no Body.front in the map";
      return {};
    }
    const json face = *found;
    session.ClickNamed("buttonPencil");
    session.ClickAt(CellCentre(face, kCol, kRow));
    if (defaultSkin) {
      session.ClickNamed("buttonNew");
      WaitForScreens(session, json::array({"newCharacter"}), "the new-skin screen");
      session.ClickNamed("steveButton");
      WaitForScreens(session, json::array(), "the editor again");
    }
    const engine::Image shot = session.QuitWithEscape(run + ".png");
    if (shot.empty()) return {};
    const glm::vec2 p = CellCentre(face, kCol, kRow);
    return {shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y)),
            Skin(face, kCol, kRow)};
  }
};

TEST_F(NewSkinAndSave, TheDefaultSkinButtonTakesThePaintOffTheModel) {
  const auto [painted, skin] = PaintThen(false, "paint_only");
  EXPECT_TRUE(Near(painted, kPaint)) << "the pencil's click painted the cell";
  const auto [reset, steve] = PaintThen(true, "paint_then_default_skin");
  EXPECT_TRUE(Near(reset, steve)) << "the cell shows the default skin again";
  EXPECT_FALSE(Near(reset, kPaint));
}

TEST_F(NewSkinAndSave, TheSaveScreenOpensFromTheToolbarAndCloses) {
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720"}));
  session.ClickNamed("buttonSave");
  const json open = session.WaitForMap(
      [](const json& m) { return m.value("screens", json()) == json::array({"saveCharacter"}); },
      "the save screen");
  ASSERT_TRUE(open.is_object());
  for (const char* name : {"galleryButton", "shareButton", "closeButton"})
    EXPECT_NE(Named(open["widgets"], name), nullptr) << name;
  session.ClickNamed("closeButton");
  WaitForScreens(session, json::array(), "the editor again");
  EXPECT_FALSE(session.QuitWithEscape("save_closed.png").empty());
}

}  // namespace
