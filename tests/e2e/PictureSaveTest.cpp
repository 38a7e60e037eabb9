// The save screen's picture entry in the real app under Xvfb, by UI-map names: the model from
// the current view goes into the pictures folder as Render1.png, 1024 square on a transparent
// ground, with the success dialog; a second picture is Render2.png beside it (none is ever
// overwritten), and with the album unwritable the gallery's error dialog says so.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "AppSession.h"

namespace {

using namespace e2e;

json Screens(const json& map) { return map.value("screens", json()); }

bool Listed(const json& map, const char* screen) {
  const json screens = Screens(map);
  return screens.is_array() && std::find(screens.begin(), screens.end(), screen) != screens.end();
}

class PictureSave : public AppTest {
 protected:
  PictureSave() : AppTest("picture") {}

  void SetUp() override {
    AppTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The pictures folder as the desktop finds it, through user-dirs.dirs in the config folder.
    pictures_ = dir_ / "pictures";
    fs::create_directories(dir_ / "config");
    std::ofstream(dir_ / "config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << pictures_.string() << "\"\n";
  }

  // The save screen, its picture entry, and the dialog that follows (its map entry's text).
  static std::string SavePicture(AppSession& session, const char* dialog) {
    if (!session.ClickNamed("buttonSave")) return "";
    const json open = session.WaitForMap(
        [](const json& m) { return Screens(m) == json::array({"saveCharacter"}); },
        "the save screen");
    if (!open.is_object() || !session.ClickNamed("renderButton")) return "";
    const json shown = session.WaitForMap(
        [dialog](const json& m) { return Named(m["widgets"], dialog) != nullptr; }, dialog);
    if (!shown.is_object()) return "";
    EXPECT_FALSE(Listed(shown, "saveCharacter")) << "the save screen hid itself";
    const std::string text = Named(shown["widgets"], dialog)->value("text", std::string());
    session.ClickNamed(std::string(dialog) == "infoCanvas" ? "infoButton" : "errorButton");
    session.WaitForMap([](const json& m) { return Screens(m) == json::array(); },
                       "the editor once the dialog closed");
    return text;
  }

  fs::path pictures_;
};

TEST_F(PictureSave, ThePictureEntryWritesNumberedPicturesOfTheModel) {
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720", "--view", "0,0"}));
  EXPECT_EQ(SavePicture(session, "infoCanvas"), "Success!\nPicture is saved to gallery.");
  EXPECT_EQ(SavePicture(session, "infoCanvas"), "Success!\nPicture is saved to gallery.");
  EXPECT_FALSE(session.QuitWithEscape("pictures_saved.png").empty());

  const fs::path album = pictures_ / "Vexelbrush";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(album)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Render1.png", "Render2.png"}));
  engine::Image picture;
  ASSERT_TRUE(engine::LoadPngFile((album / "Render1.png").string(), picture).ok());
  ASSERT_EQ(picture.width(), 1024);
  ASSERT_EQ(picture.height(), 1024);
  // Transparent round the character, which stands in the middle, the interface nowhere.
  for (const auto& [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 1023}, {1023, 1023}, {40, 512}})
    EXPECT_EQ(picture.GetPixel8(x, y).a, 0) << x << "," << y;
  EXPECT_EQ(picture.GetPixel8(512, 512).a, 255);
  // Seen from the front (--view 0,0), the middle of the picture is the body's front: one of the
  // default skin's colours there, unlit.
  const engine::Rgba8 middle = picture.GetPixel8(512, 512);
  bool onBodyFront = false;
  for (int y = 20; y < 32; ++y)
    for (int x = 20; x < 28; ++x) onBodyFront |= Near(steve_.GetPixel8(x, 63 - y), middle, 0);
  EXPECT_TRUE(onBodyFront) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
  int opaque = 0;
  for (int y = 0; y < 1024; y += 8)
    for (int x = 0; x < 1024; x += 8) opaque += picture.GetPixel8(x, y).a == 255;
  EXPECT_GT(opaque, 1024 * 1024 / 64 / 10) << "the character fills a good part of the picture";
}

TEST_F(PictureSave, AnAlbumThatCannotBeWrittenGetsTheGalleryError) {
  // A file where the album's folder would be: nothing can be saved into it.
  fs::create_directories(pictures_);
  std::ofstream(pictures_ / "Vexelbrush") << "in the way";
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720"}));
  EXPECT_EQ(SavePicture(session, "errorCanvas"), "Error\nCan't save skin to gallery.");
  EXPECT_FALSE(session.QuitWithEscape("picture_refused.png").empty());
}

}  // namespace
