// The character's other files in the headless editor: the gallery's pick and export, the
// share file, the game's folder (the prefix search, the export and the import with their
// dialogs), and files dropped onto the window. Each file the user hands over may be anything:
// not a PNG, a folder, a FIFO, 2 GB; each gets a clear dialog and changes nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>

#include "FilesHarness.h"
#include "app/model/GameFolderSearch.h"
#include "engine/Log.h"
#include "platform/FileIo.h"

namespace testing_app {
namespace {

using engine::log::Capture;
using engine::log::Level;

constexpr engine::Color kRed{1, 0, 0, 1};

// Files a user may hand over that are no skin, each with what it is.
struct BadFile {
  const char* what;
  std::function<void(const fs::path&)> make;
};
std::vector<BadFile> BadFiles() {
  return {
      {"not a PNG",
       [](const fs::path& f) {
         WriteBytes(f, {'G', 'I', 'F', '8', '9', 'a'});
       }},
      {"a folder", [](const fs::path& f) { fs::create_directories(f); }},
      {"a FIFO",
       [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
       }},
      {"2 GB",
       [](const fs::path& f) {
         WriteBytes(f, Png(PatternSkin(64, 64)));
         ASSERT_EQ(truncate(f.c_str(), off_t{2} << 30), 0);  // sparse: no disk used
       }},
      {"missing", [](const fs::path&) {}},
  };
}

TEST(GameFolderSearch, TriesTheRootThenEveryAncestorFromTheTopWithTheDoubledSlash) {
  std::vector<std::string> tried;
  const auto holdsAt = [&](const std::string& found) {
    return [&tried, found](const std::string& prefix) {
      tried.push_back(prefix);
      return prefix == found;
    };
  };
  EXPECT_EQ(app::SearchByPrefix("/storage/emulated/0/Android/data/app/files",
                                holdsAt("//storage/emulated/0/")),
            "//storage/emulated/0/");
  EXPECT_EQ(tried, (std::vector<std::string>{"/", "//", "//storage/", "//storage/emulated/",
                                             "//storage/emulated/0/"}));
  tried.clear();
  EXPECT_EQ(app::SearchByPrefix("/a/b", holdsAt("nowhere")), std::nullopt);
  EXPECT_EQ(tried, (std::vector<std::string>{"/", "//", "//a/", "//a/b/"}));
}

class GameFolder : public FilesTest {
 protected:
  // A phone's storage in a scratch folder: the game's folder under <root>/storage/emulated/0,
  // the app's data path further down.
  fs::path root() const { return dir / "phone"; }
  fs::path gameFolder() const { return root() / "storage/emulated/0/games/com.mojang/minecraftpe"; }
  std::string dataPath() const {
    return (root() / "storage/emulated/0/Android/data/app/files").string();
  }
  // Where the search finds the skin: the doubled slash and all.
  std::string found() const { return "/" + gameFolder().string() + "/custom.png"; }
};

TEST_F(GameFolder, ExportWritesTheCellsIntoTheFirstAncestorsGameFolder) {
  fs::create_directories(gameFolder());
  Start().Frames(1);
  BodyFront().SetPixelColor(0, 0, kRed);
  EXPECT_EQ(character().SearchMCPEFolder(dataPath()), "/" + gameFolder().string());
  character().SaveMCPECallBack(dataPath());
  EXPECT_EQ(Texts(info()), "Success! / Please restart MCPE :D");
  const engine::Image written = Decoded(found());
  ASSERT_EQ(written.width(), 64);
  const app::BodyPart& f = BodyFront();
  EXPECT_EQ(
      engine::FromRgba8(written.GetPixel8(f.skinX, f.skinY + (f.reversedPixel ? f.height - 1 : 0))),
      kRed);
}

TEST_F(GameFolder, ExportWithoutAGameFolderOrThatCannotWriteSaysSo) {
  Start().Frames(1);
  character().SaveMCPECallBack(dataPath());  // no game folder anywhere
  EXPECT_EQ(Texts(error()), "Can't Save MCPE Skin / Please export to Gallery instead.");
  EXPECT_FALSE(info().shown());
  // The folder is there but its custom.png is a folder: no success is claimed.
  error().Hide();
  fs::create_directories(gameFolder() / "custom.png" / "x");
  character().SaveMCPECallBack(dataPath());
  EXPECT_EQ(Texts(error()), "Can't Save MCPE Skin / Please export to Gallery instead.");
  EXPECT_FALSE(info().shown());
}

TEST_F(GameFolder, ImportLoadsTheGamesSkinThroughHandleTexture) {
  const engine::Image legacy = PatternSkin(64, 32, 4);
  WriteBytes(gameFolder() / "custom.png", Png(legacy));
  Start().Frames(1);
  Capture log;
  character().LoadMCPECallBack(dataPath());
  EXPECT_TRUE(log.Contains(Level::Info, "New Skin Loaded: 64x32"));
  EXPECT_EQ(character().document().ToImage().GetPixel8(10, 40), legacy.GetPixel8(10, 8));
  EXPECT_FALSE(error().shown());
  // Of the wrong size: the size error, not the import's.
  WriteBytes(gameFolder() / "custom.png", Png(PatternSkin(128, 96)));
  character().LoadMCPECallBack(dataPath());
  EXPECT_EQ(Texts(error()), "Loading Skin Error / 128x96");
  WriteBytes(gameFolder() / "custom.png", Png(PatternSkin(1, 4097)));  // too large to decode
  character().LoadMCPECallBack(dataPath());
  EXPECT_EQ(Texts(error()), "Loading Skin Error / 1x4097");
}

TEST_F(GameFolder, ImportOfNoSkinOrOneThatCannotBeReadSaysSo) {
  Start().Frames(1);
  const std::vector<std::uint8_t> before = SkinBytes();
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.what);
    fs::remove_all(gameFolder());
    fs::create_directories(gameFolder());
    bad.make(gameFolder() / "custom.png");
    error().Hide();
    character().LoadMCPECallBack(dataPath());
    EXPECT_EQ(Texts(error()), "Can't Locate MCPE Skin / Please import from Gallery instead.");
    EXPECT_EQ(SkinBytes(), before);
  }
}

// On a shared machine another user's game folder in a world-writable folder above ours (here
// <root>/games, above <root>/storage/...) must not take our imports and exports: the walk
// passes over a candidate of which any step is theirs and goes on to ours.
TEST_F(GameFolder, AnotherUsersGameFolderAboveIsPassedOver) {
  const fs::path shared = root() / "games/com.mojang/minecraftpe";
  const engine::Image ours = PatternSkin(64, 64, 8);
  const std::string ourFolder = "/" + gameFolder().string();
  // The search's paths keep the doubled slash of its prefixes.
  const auto same = [](const std::string& searched, const fs::path& step) {
    return !step.empty() && searched == "/" + step.string();
  };
  struct Case {
    const char* what;
    fs::path theirs;      // the step that another user owns; empty: none
    bool realOwner;       // given away for real (root only), else said so by the check
    std::string exports;  // where the export goes
  } const cases[] = {
      {"nothing theirs: the walk from the top as ever", {}, false, "/" + shared.string()},
      {"their game folder", shared, false, ourFolder},
      {"their folder on the way", root() / "games", false, ourFolder},
      {"their skin file in a folder of ours", shared / "custom.png", false, "/" + shared.string()},
      {"their game folder, given away", shared, true, ourFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root());
    WriteBytes(shared / "custom.png", Png(PatternSkin(64, 64, 3)));
    WriteBytes(gameFolder() / "custom.png", Png(ours));
    Start().Frames(1);
    if (c.realOwner) {
      if (chown(c.theirs.c_str(), 4242, static_cast<gid_t>(-1)) != 0) {
        std::cout << "[ skipped ] giving a folder away needs root\n";
        continue;
      }
      app->services.ownedByAnotherUser = [](const std::string& p) {
        return platform::OwnedByAnotherUser(p);
      };
    } else {
      app->services.ownedByAnotherUser = [&c, &same](const std::string& p) {
        return same(p, c.theirs);
      };
    }
    Capture log;
    EXPECT_EQ(character().SearchMCPEFolder(dataPath()), c.exports);
    character().LoadMCPECallBack(dataPath());
    EXPECT_EQ(log.Contains(Level::Error, "another user's"), !c.theirs.empty());
    EXPECT_FALSE(error().shown());
    const bool ourSkin =
        SkinBytes() == std::vector<std::uint8_t>(ours.data(), ours.data() + ours.sizeInBytes());
    EXPECT_EQ(ourSkin, !c.theirs.empty()) << "the import takes ours when theirs is above";
  }
  // With theirs alone there is nothing to find.
  fs::remove_all(gameFolder());
  app->services.ownedByAnotherUser = [&shared, &same](const std::string& p) {
    return same(p, shared);
  };
  character().SaveMCPECallBack(dataPath());
  EXPECT_EQ(Texts(error()), "Can't Save MCPE Skin / Please export to Gallery instead.");
  EXPECT_EQ(Decoded(shared / "custom.png").GetPixel8(0, 0), PatternSkin(64, 64, 3).GetPixel8(0, 0));
}

TEST_F(FilesTest, GalleryPickLoadsThePickedFileAndCancelEndsAfterTheLogLine) {
  AppHarness& h = Start();
  h.Frames(1);
  character().LoadSkinGallery();
  ASSERT_EQ(h.gallery.picks().size(), 1u);
  EXPECT_EQ(h.gallery.picks()[0].title, "");
  EXPECT_EQ(h.gallery.picks()[0].mimeType, "image/*");
  // Cancelled: the log line with nothing after it, and nothing else.
  const std::vector<std::uint8_t> before = SkinBytes();
  {
    Capture log;
    ASSERT_TRUE(h.gallery.AnswerPick(std::nullopt));
    h.Frames(1);
    EXPECT_EQ(log.lines(), (std::vector<engine::log::Line>{{Level::Info, "Image path: "}}));
    EXPECT_EQ(SkinBytes(), before);
  }
  // Picked: the path in the log, the skin on the model.
  const engine::Image skin = PatternSkin(64, 64, 6);
  const fs::path file = folders.pictures / "my skin.png";
  WriteBytes(file, Png(skin));
  character().LoadSkinGallery();
  Capture log;
  h.gallery.AnswerPick(file.string());
  EXPECT_NE(FacesNotShowing(skin), 0) << "the answer comes with the next frame";
  h.Frames(1);
  EXPECT_TRUE(log.Contains(Level::Info, "Image path: " + file.string()));
  EXPECT_EQ(FacesNotShowing(skin), 0);
}

TEST_F(FilesTest, APickedOrDroppedFileThatIsNoImageGetsTheLoadingErrorAndChangesNothing) {
  AppHarness& h = Start();
  h.Frames(1);
  const std::vector<std::uint8_t> before = SkinBytes();
  for (const BadFile& bad : BadFiles()) {
    for (const bool dropped : {false, true}) {
      SCOPED_TRACE(std::string(bad.what) + (dropped ? ", dropped" : ", picked"));
      const fs::path file = dir / "hand" / "file.png";
      fs::remove_all(file.parent_path());
      bad.make(file);
      error().Hide();
      if (dropped) {
        h.backend.DropFile(file.string());
      } else {
        character().LoadSkinGallery();
        h.gallery.AnswerPick(file.string());
      }
      h.Frames(1);
      EXPECT_EQ(Texts(error()), "Loading Skin Error / Can't read this file as a PNG image.");
      EXPECT_EQ(SkinBytes(), before);
    }
  }
  // A decodable image of the wrong size has the size error.
  WriteBytes(dir / "big.png", Png(PatternSkin(128, 128)));
  h.backend.DropFile((dir / "big.png").string());
  h.Frames(1);
  EXPECT_EQ(Texts(error()), "Loading Skin Error / 128x128");
  // So has one too large to decode, by the size its header gives.
  error().Hide();
  WriteBytes(dir / "wide.png", Png(PatternSkin(5000, 1)));
  h.backend.DropFile((dir / "wide.png").string());
  h.Frames(1);
  EXPECT_EQ(Texts(error()), "Loading Skin Error / 5000x1");
  EXPECT_EQ(SkinBytes(), before);
}

TEST_F(FilesTest, AFileDroppedInTheFirstFrameWinsOverTheAutosave) {
  WriteBytes(autosave(), Png(PatternSkin(64, 64, 1)));
  const engine::Image dropped = PatternSkin(64, 64, 8);
  WriteBytes(dir / "dropped.png", Png(dropped));
  AppHarness& h = Start();
  h.backend.DropFile((dir / "dropped.png").string());
  h.Frames(1);
  EXPECT_EQ(FacesNotShowing(dropped), 0);
}

TEST_F(FilesTest, GalleryExportHandsTheCellsOverAndTheCallbackShowsHowItWent) {
  AppHarness& h = Start();
  h.Frames(1);
  BodyFront().SetPixelColor(0, 0, kRed);
  // "Skin" + a whole number from 0 to 999 in plain decimal + ".png".
  const auto wellNamed = [](const std::string& name) {
    if (name.size() < 9 || name.rfind("Skin", 0) != 0 || !name.ends_with(".png")) return false;
    const std::string n = name.substr(4, name.size() - 8);
    return n.size() <= 3 && n.find_first_not_of("0123456789") == std::string::npos &&
           (n == "0" || n[0] != '0');
  };
  for (int k = 0; k < 20; ++k) character().SaveGallery();
  ASSERT_EQ(h.gallery.saves().size(), 20u);
  for (const auto& save : h.gallery.saves()) {
    EXPECT_EQ(save.album, "Vexelbrush");
    EXPECT_TRUE(wellNamed(save.fileName)) << save.fileName;
  }
  engine::Image saved;
  ASSERT_TRUE(engine::DecodePng(h.gallery.saves()[0].bytes, saved));
  const app::BodyPart& f = BodyFront();
  EXPECT_EQ(
      engine::FromRgba8(saved.GetPixel8(f.skinX, f.skinY + (f.reversedPixel ? f.height - 1 : 0))),
      kRed);
  EXPECT_FALSE(info().shown()) << "the answer comes later";
  h.Frames(1);
  EXPECT_EQ(Texts(info()), "Success! / Skin is saved to gallery. ");
  EXPECT_FALSE(error().shown());

  h.gallery.failSaves = "disk full";
  character().SaveGallery();
  h.Frames(1);
  EXPECT_EQ(Texts(error()), "Error / Can't save skin to gallery.");
}

TEST_F(FilesTest, ShareWritesTheOneShareFileAndHandsItOver) {
  AppHarness& h = Start();
  h.Frames(1);
  BodyFront().SetPixelColor(0, 0, kRed);
  character().Share();
  character().Share();
  ASSERT_EQ(h.share.shares().size(), 2u);
  for (const auto& s : h.share.shares()) {
    EXPECT_EQ(s.file, folders.cache / "Skin.png");
    EXPECT_EQ(s.subject, "Awesome Skin");
    EXPECT_EQ(s.text, "Checkout this skin!");
  }
  engine::Image shared;
  ASSERT_TRUE(engine::DecodePng(h.share.shares()[1].bytes, shared));
  EXPECT_EQ(shared.width(), 64);
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(folders.cache)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u) << "sharing twice overwrites the one file";
  EXPECT_FALSE(error().shown());

  h.share.fail = "no mail program";
  character().Share();
  EXPECT_EQ(Texts(error()), "Error / Can't share skin.");
}

}  // namespace
}  // namespace testing_app
