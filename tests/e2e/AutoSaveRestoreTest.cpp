// The autosave in the real app under Xvfb, with real X input (xdotool): paint a stroke with the
// pencil, wait until the 3-second autosave has written it to the data folder, quit with Escape,
// start again with the same XDG folders, and the stroke is on the model from the first frame.
#include "AppSession.h"

namespace {

using namespace e2e;

constexpr engine::Rgba8 kStrokeColour{0x3B, 0x99, 0xD8, 255};  // the default colour
constexpr int kRow = 4;  // of the body's front, row 0 at the top-left corner of the map's corners

class AutoSaveRestore : public AppTest {
 protected:
  AutoSaveRestore() : AppTest("autosave") {}

  fs::path autosave() const { return dir_ / "data" / "vexelbrush" / "autosave.png"; }
  // The skin pixel that cell (col, row) of the face shows, in `skin`.
  static engine::Rgba8 SkinPixel(const engine::Image& skin, const json& face, int col, int row) {
    const int h = face["height"];
    const int skinRow =
        face["skinY"].get<int>() + (face["reversedPixel"].get<bool>() ? h - 1 - row : row);
    return skin.GetPixel8(face["skinX"].get<int>() + col, skinRow);
  }
  // How many cells of the stroke's row hold its colour in the autosave file.
  int StrokeCellsSaved(const json& face) {
    engine::Image saved;
    if (!engine::LoadPngFile(autosave().string(), saved) || saved.width() != 64) return 0;
    int n = 0;
    for (int col = 0; col < face["width"].get<int>(); ++col)
      n += SkinPixel(saved, face, col, kRow) == kStrokeColour;
    return n;
  }
};

TEST_F(AutoSaveRestore, APaintedStrokeIsAutosavedAndBackAfterARestart) {
  json face;
  {
    AppSession session(dir_);
    ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720"}));
    const json m = session.Map();
    const json* pencil = Named(m["widgets"], "buttonPencil");
    const json* body = Named(m["faces"], "Body.front");
    ASSERT_TRUE(pencil && body);
    face = *body;
    const auto& r = (*pencil)["rect"];
    session.ClickAt({r[0].get<float>() + r[2].get<float>() * 0.5f,
                     r[1].get<float>() + r[3].get<float>() * 0.5f});
    const int columns = face["width"];
    session.Drag(CellCentre(face, 0, kRow), CellCentre(face, columns - 1, kRow), 3 * columns);
    // The timer's autosave, not the quit's: the file holds the stroke while the app runs on.
    const auto deadline = std::chrono::steady_clock::now() + testtime::Stretched(10s);
    while (StrokeCellsSaved(face) < columns && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(100ms);
    EXPECT_EQ(StrokeCellsSaved(face), columns) << "the autosave within 3 s holds the stroke";
    session.QuitWithEscape("autosave_painted.png");
  }
  // The same XDG folders: the first frames already show the stroke.
  AppSession again(dir_);
  ASSERT_TRUE(again.StartPastWelcome({"--window", "960x720"}));
  const json map = again.Map();
  const json* body = Named(map["faces"], "Body.front");
  ASSERT_TRUE(body);
  const json restored = *body;
  const engine::Image shot = again.QuitWithEscape("autosave_restored.png");
  ASSERT_FALSE(shot.empty());
  const int columns = restored["width"];
  int shown = 0;
  for (int col = 0; col < columns; ++col) {
    const glm::vec2 p = CellCentre(restored, col, kRow);
    shown += Near(shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y)),
                  kStrokeColour);
  }
  EXPECT_EQ(shown, columns) << "every cell of the stroke shows 3B99D8 after the restart";
  // Around it, the default skin as before.
  for (int col = 0; col < columns; ++col) {
    const glm::vec2 p = CellCentre(restored, col, kRow + 3);
    EXPECT_TRUE(
        Near(shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y)),
             Skin(restored, col, kRow + 3)))
        << col;
  }
}

}  // namespace
