// Every image from outside enters through Character::HandleTexture: a 64x64 image is copied,
// a 64x32 one upgraded, and the whole model shows it at once; any other size gets the error
// dialog with the size and the log line "Incorrect Size", and nothing changes.
#include "FilesHarness.h"
#include "app/document/ArmShape.h"
#include "app/model/Character.h"
#include "engine/Log.h"
#include "engine/image/Png.h"

namespace testing_app {
namespace {

using engine::log::Capture;

TEST_F(FilesTest, HandleTextureRefusesEveryOtherSizeAndChangesNothing) {
  Start().Frames(1);
  const std::vector<std::uint8_t> before = SkinBytes();
  const engine::Image shown = character().document().ToImage();
  const std::pair<int, int> sizes[] = {{128, 128}, {32, 64}, {128, 96}, {64, 63}, {1, 1}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    error().Hide();
    Capture log;
    character().HandleTexture(PatternSkin(w, h));
    EXPECT_EQ(Texts(error()),
              "Loading Skin Error / " + std::to_string(w) + "x" + std::to_string(h));
    EXPECT_TRUE(log.Contains(engine::log::Level::Info, "Incorrect Size"));
    EXPECT_FALSE(log.Contains("New Skin Loaded"));
    EXPECT_EQ(SkinBytes(), before);
    EXPECT_EQ(FacesNotShowing(shown), 0);
  }
}

TEST_F(FilesTest, HandleTextureTakesBothLayoutsAndEveryFaceShowsThemAtOnce) {
  Start().Frames(1);
  {
    const engine::Image skin = PatternSkin(64, 64, 3);
    Capture log;
    character().HandleTexture(skin);
    EXPECT_TRUE(log.Contains(engine::log::Level::Info, "New Skin Loaded: 64x64"));
    EXPECT_EQ(SkinBytes(),
              std::vector<std::uint8_t>(skin.data(), skin.data() + skin.sizeInBytes()));
    EXPECT_EQ(FacesNotShowing(skin), 0);
  }
  {
    const engine::Image legacy = PatternSkin(64, 32, 5);
    Capture log;
    character().HandleTexture(legacy);
    EXPECT_TRUE(log.Contains(engine::log::Level::Info, "New Skin Loaded: 64x32"));
    const engine::Image skin = character().document().ToImage();
    ASSERT_EQ(skin.height(), 64);
    // The upper half as it came; the left leg's front holds the right leg's front mirrored.
    for (int x = 0; x < 64; ++x) EXPECT_EQ(skin.GetPixel8(x, 40), legacy.GetPixel8(x, 8)) << x;
    EXPECT_EQ(skin.GetPixel8(23, 5), legacy.GetPixel8(4, 5));
    EXPECT_EQ(FacesNotShowing(skin), 0);
  }
  EXPECT_FALSE(error().shown());
}

TEST_F(FilesTest, HandleTextureSkipsFacesWithoutAGridYet) {
  AppHarness& h = Start();
  h.world.FinishLoading();  // created, not yet started: no face has its grid
  ASSERT_FALSE(character().bodyParts.front()->HasPixelsData());
  const engine::Image skin = PatternSkin(64, 64, 9);
  character().HandleTexture(skin);
  // Each face takes the loaded skin when it builds its grid.
  h.Frames(1);
  EXPECT_EQ(FacesNotShowing(skin), 0);
}

// The arm shape goes out with every PNG we write (the autosave here) and comes back with the
// file ahead of what the pixels say.
TEST_F(FilesTest, TheArmShapeIsKeptInTheFileAndReadBackAheadOfDetection) {
  Start().Frames(1);
  app::Character& c = character();
  engine::Image slim = *c.steveTexture;
  slim.SetPixel8(50, 63 - 16, {});  // a pixel only classic arms use: slim
  c.HandleTexture(slim);
  ASSERT_EQ(c.armShape(), app::ArmShape::Slim);
  ASSERT_TRUE(c.AutoSave().ok());
  engine::Image back;
  std::vector<engine::PngText> texts;
  ASSERT_TRUE(engine::DecodePng(ReadBytes(autosave()), back, {}, &texts).ok());
  EXPECT_EQ(texts, (std::vector<engine::PngText>{{"vexelbrush-model", "slim"}}));

  // Pixels that look classic in a file that says slim, and the other way round.
  struct Case {
    const engine::Image* pixels;
    const char* kept;
    app::ArmShape want;
  };
  const fs::path file = dir / "kept.png";
  for (const Case& k : {Case{c.steveTexture.get(), "slim", app::ArmShape::Slim},
                        Case{&slim, "classic", app::ArmShape::Classic},
                        Case{&slim, "round", app::ArmShape::Slim}}) {
    std::vector<std::uint8_t> png;
    const engine::PngText chunk[] = {{"vexelbrush-model", k.kept}};
    ASSERT_TRUE(engine::EncodePng(*k.pixels, png, chunk).ok());
    WriteBytes(file, png);
    c.LoadImageFile(file.string());
    EXPECT_EQ(c.armShape(), k.want) << k.kept;
  }
}

}  // namespace
}  // namespace testing_app
