// The autosave in the headless editor: restored on the character's first frame (and only a
// 64x64 file), a broken file kept aside rather than lost, the timer (first 3 s after start,
// then every 3 s, on the back end's fixed step), and the last autosave of every way to quit.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <functional>

#include "FilesHarness.h"
#include "engine/Log.h"
#include "engine/QuitSignals.h"
#include "engine/image/Resources.h"

namespace testing_app {
namespace {

using engine::log::Capture;
using engine::log::Level;

constexpr engine::Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

class AutoSave : public FilesTest {
 protected:
  // The default skin as the editor shows it at start.
  engine::Image Steve() {
    engine::Image img;
    EXPECT_TRUE(engine::LoadPngFile(std::string(VX_TEST_SRC_DIR) + "/assets/Skins/steve.png", img));
    return img;
  }
  // The colour of body-front cell (0, 0) in the autosave file; transparent when none.
  engine::Color SavedCell() {
    const engine::Image saved = Decoded(autosave());
    const app::BodyPart& f = BodyFront();
    const int row = f.reversedPixel ? f.height - 1 : 0;
    return engine::FromRgba8(saved.GetPixel8(f.skinX, f.skinY + row));
  }
  std::vector<fs::path> Aside() {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folders.data))
      if (e.path().filename().string().rfind("autosave.png.bad-", 0) == 0)
        found.push_back(e.path());
    return found;
  }
};

TEST_F(AutoSave, WithoutAFileTheDefaultSkinStaysAndTheFirstSaveComesAfterThreeSeconds) {
  Capture log;
  AppHarness& h = Start();
  h.backend.SetFrameStep(0.5);
  h.Frames(1);  // t = 0
  EXPECT_TRUE(log.Contains(Level::Info, "Can't find autosaved file."));
  EXPECT_EQ(FacesNotShowing(Steve()), 0);
  h.Frames(5);  // up to t = 2.5
  autoSaver().Flush();
  EXPECT_FALSE(fs::exists(autosave())) << "no autosave before 3 s";
  h.Frames(1);  // t = 3
  autoSaver().Flush();
  EXPECT_EQ(Decoded(autosave()).width(), 64) << "the first autosave at 3 s";
}

TEST_F(AutoSave, EveryThreeSecondsTheFileTakesTheCellsAsTheyAre) {
  AppHarness& h = Start();
  h.backend.SetFrameStep(0.5);
  h.Frames(1);  // t = 0
  BodyFront().SetPixelColor(0, 0, kRed);
  h.Frames(6);  // t = 3: the first autosave
  autoSaver().Flush();
  EXPECT_EQ(SavedCell(), kRed);
  BodyFront().SetPixelColor(0, 0, kBlue);
  h.Frames(5);  // t = 5.5
  autoSaver().Flush();
  EXPECT_EQ(SavedCell(), kRed) << "nothing between two autosaves";
  h.Frames(1);  // t = 6
  autoSaver().Flush();
  EXPECT_EQ(SavedCell(), kBlue);
  // t = 9 and on, with nothing painted: nothing written, the file stays as it is.
  const auto written = fs::last_write_time(autosave());
  const std::vector<std::uint8_t> bytes = ReadBytes(autosave());
  fs::last_write_time(autosave(), written - std::chrono::hours(1));
  h.Frames(12);  // t = 12
  autoSaver().Flush();
  EXPECT_EQ(fs::last_write_time(autosave()), written - std::chrono::hours(1)) << "rewritten";
  EXPECT_EQ(ReadBytes(autosave()), bytes);
  // Painting the colour a cell already has changes nothing either; another colour is written.
  BodyFront().SetPixelColor(0, 0, kBlue);
  h.Frames(6);
  autoSaver().Flush();
  EXPECT_EQ(fs::last_write_time(autosave()), written - std::chrono::hours(1)) << "rewritten";
  BodyFront().SetPixelColor(0, 0, kRed);
  h.Frames(6);
  autoSaver().Flush();
  EXPECT_EQ(SavedCell(), kRed);
}

TEST_F(AutoSave, APaintedSkinIsBackAtTheFirstFrameBeforeAnyAutosave) {
  const engine::Image painted = PatternSkin(64, 64, 11);
  WriteBytes(autosave(), Png(painted));
  const std::vector<std::uint8_t> file = ReadBytes(autosave());
  Capture log;
  Start().Frames(1);
  EXPECT_EQ(FacesNotShowing(painted), 0);
  EXPECT_EQ(SkinBytes(),
            std::vector<std::uint8_t>(painted.data(), painted.data() + painted.sizeInBytes()));
  autoSaver().Flush();
  EXPECT_EQ(ReadBytes(autosave()), file) << "read, not yet rewritten";
  // Not through HandleTexture: no line of a loaded skin, no dialog.
  EXPECT_FALSE(log.Contains("New Skin Loaded"));
  EXPECT_FALSE(error().shown());
}

TEST_F(AutoSave, AFileOfAnotherSizeIsIgnoredButKeptAsideWithoutADialog) {
  for (const auto& [width, height] : {std::pair{64, 32}, {4096, 4096}, {65, 64}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    for (const fs::path& p : Aside()) fs::remove_all(p);
    WriteBytes(autosave(), Png(PatternSkin(width, height)));
    const std::vector<std::uint8_t> file = ReadBytes(autosave());
    Capture log;
    AppHarness& h = Start();
    h.Frames(1);
    EXPECT_EQ(FacesNotShowing(Steve()), 0);
    EXPECT_FALSE(error().shown());
    EXPECT_TRUE(log.Contains(std::to_string(width) + "x" + std::to_string(height) +
                             ", not 64x64); kept as " + autosave().string() + ".bad-"));
    ASSERT_EQ(Aside().size(), 1u);
    EXPECT_EQ(ReadBytes(Aside().front()), file) << "kept as it was";
    // The next autosave writes the default skin beside the kept file.
    h.Frames(200);
    autoSaver().Flush();
    EXPECT_EQ(Decoded(autosave()).width(), 64);
    EXPECT_EQ(Aside().size(), 1u);
    app.reset();
  }
}

TEST_F(AutoSave, AFileThatCannotBeReadIsKeptAsideAndTheDefaultSkinStays) {
  const engine::Image valid = PatternSkin(64, 64);
  std::vector<std::uint8_t> truncated = Png(valid);
  truncated.resize(truncated.size() / 2);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"not a PNG",
       [](const fs::path& f) {
         WriteBytes(f, {'n', 'o', 'p', 'e'});
       }},
      {"empty", [](const fs::path& f) { WriteBytes(f, {}); }},
      {"cut short", [&](const fs::path& f) { WriteBytes(f, truncated); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& p : Aside()) fs::remove_all(p);
    fs::remove_all(autosave());  // the last case's good file
    c.make(autosave());
    Capture log;
    AppHarness& h = Start();
    h.Frames(1);
    EXPECT_EQ(FacesNotShowing(Steve()), 0);
    EXPECT_TRUE(log.Contains(Level::Error, "The autosave cannot be used"));
    EXPECT_EQ(Texts(error()), "Attention / Can't load autosaved skin.");
    ASSERT_EQ(Aside().size(), 1u) << "kept, never deleted";
    if (std::string(c.what) == "not a PNG") {
      EXPECT_EQ(ReadBytes(Aside().front()), std::vector<std::uint8_t>({'n', 'o', 'p', 'e'}));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(autosave())));
    // The next autosave writes a good file beside the kept one.
    h.Frames(200);
    autoSaver().Flush();
    EXPECT_EQ(Decoded(autosave()).width(), 64);
    EXPECT_EQ(Aside().size(), 1u);
    app.reset();
  }
}

// Every way a run ends writes the autosave once more, with what was painted last.
class QuitAutoSave : public AutoSave {
 protected:
  void TearDown() override {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    engine::QuitSignals::Reset();
    AutoSave::TearDown();
  }
};

TEST_F(QuitAutoSave, EveryQuitWritesTheLastPaintFirst) {
  struct Case {
    const char* what;
    std::function<void(AppHarness&)> quit;
  };
  const Case cases[] = {
      {"Escape", [](AppHarness& h) { h.backend.KeyPress(engine::Key::Escape); }},
      {"Back", [](AppHarness& h) { h.backend.KeyPress(engine::Key::Back); }},
      {"window closed", [](AppHarness& h) { h.backend.Close(); }},
      {"SIGTERM",
       [](AppHarness&) {
         engine::QuitSignals::Install();
         std::raise(SIGTERM);
       }},
      {"SIGINT",
       [](AppHarness&) {
         engine::QuitSignals::Install();
         std::raise(SIGINT);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::QuitSignals::Reset();
    fs::remove(autosave());
    AppHarness& h = Start();
    h.Frames(10);  // well before the first autosave
    BodyFront().SetPixelColor(0, 0, kRed);
    c.quit(h);
    bool running = true;
    for (int frame = 0; frame < 3 && running; ++frame) running = h.runner->Step(h.options);
    EXPECT_FALSE(running) << "the run ended";
    // The quit waited for the file: nothing to flush.
    EXPECT_EQ(SavedCell(), kRed);
    app.reset();
  }
}

TEST_F(QuitAutoSave, AQuitBeforeTheFirstFrameLeavesTheFileAlone) {
  WriteBytes(autosave(), Png(PatternSkin(64, 64, 2)));
  const std::vector<std::uint8_t> file = ReadBytes(autosave());
  AppHarness& h = Start();
  h.backend.Close();
  EXPECT_FALSE(h.runner->Step(h.options));
  EXPECT_EQ(ReadBytes(autosave()), file);
}

TEST_F(AutoSave, AnUnwritableFolderIsShownOnceAndAgainOnlyAfterASaveWorked) {
  AppHarness& h = Start();
  h.backend.SetFrameStep(0.5);
  h.Frames(1);
  // A file where the data folder should be: the folder cannot be made again (root, as the
  // tests may run, writes into read-only folders all the same).
  const auto block = [&] {
    autoSaver().Flush();  // not while the writer is in there
    fs::remove_all(folders.data);
    WriteBytes(folders.data, {'x'});
  };
  const std::string told =
      "Attention / Can't autosave skin.\nCannot create folder " + folders.data.string();
  block();
  Capture log;
  h.Frames(24);  // four autosaves
  autoSaver().Flush();
  std::size_t errors = 0;
  for (const auto& line : log.lines()) errors += line.level == Level::Error;
  EXPECT_EQ(errors, 1u);
  EXPECT_EQ(Texts(error()).substr(0, told.size()), told);
  error().Hide();
  h.Frames(24);
  EXPECT_FALSE(error().shown()) << "told once, not every 3 s";

  fs::remove(folders.data);
  h.Frames(12);
  autoSaver().Flush();
  h.Frames(6);  // the next one reports how the last went
  EXPECT_TRUE(log.Contains(Level::Info, "Autosave: writing " + autosave().string() + " again"));
  EXPECT_EQ(Decoded(autosave()).width(), 64);
  EXPECT_FALSE(error().shown());

  block();  // failing again after it worked: told again (at the next change to write)
  BodyFront().SetPixelColor(0, 0, {0.5f, 0.5f, 0.5f, 1.0f});
  h.Frames(12);
  autoSaver().Flush();
  EXPECT_EQ(Texts(error()).substr(0, told.size()), told);
  fs::remove(folders.data);
}

// Two editors on one data folder: the first keeps it; the second says so, may read the
// autosave, and never writes or moves anything of it.
TEST_F(AutoSave, ASecondEditorOnTheFolderTellsTheUserAndLeavesTheAutosaveAlone) {
  WriteBytes(autosave(), Png(PatternSkin(64, 64, 5)));
  AppHarness& first = Start();
  first.backend.SetFrameStep(0.5);
  first.Frames(1);
  EXPECT_FALSE(error().shown());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
  } const cases[] = {
      {"a skin", Png(PatternSkin(64, 64, 9))},
      {"a file of another size", Png(PatternSkin(64, 32, 9))},
      {"a file that is no PNG", {'n', 'o', 'p', 'e'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    autoSaver().Flush();
    WriteBytes(autosave(), c.file);
    AppHarness second(folders);
    second.backend.SetFrameStep(0.5);
    Capture log;
    second.Frames(1);
    app::MessageDialog& told = *second.sceneRoot().view->errorCanvas;
    EXPECT_EQ(Texts(told).substr(0, 10), "Attention ");
    second.Frames(30);  // five of its autosave times, then it quits
    second.backend.Close();
    second.Frames(3);
    EXPECT_EQ(ReadBytes(autosave()), c.file) << "neither written nor moved";
    EXPECT_TRUE(Aside().empty());
    EXPECT_TRUE(log.Contains(Level::Error, "Autosave: off, another window holds"));
  }
  // Above, the autoload's own dialog may follow; with a good file the lock's is what it says.
  WriteBytes(autosave(), Png(PatternSkin(64, 64, 9)));
  {
    AppHarness second(folders);
    second.Frames(1);
    EXPECT_EQ(Texts(*second.sceneRoot().view->errorCanvas),
              "Attention / Another window is editing; this one will not autosave.");
  }
  app.reset();  // the first one goes: the folder is free
  AppHarness third(folders);
  third.Frames(1);
  EXPECT_FALSE(third.sceneRoot().view->errorCanvas->shown());
}

}  // namespace
}  // namespace testing_app
