// What keeps the autosave from losing work in the real app: a second app on the same data
// folder says so and never writes the autosave (the first one, a window under Xvfb, holds the
// folder; the second runs headless beside it); and an autosave that cannot be written is shown
// to the user once, in the "Attention" dialog.
#include <fstream>

#include "AppSession.h"

namespace {

using namespace e2e;

class AutoSaveGuards : public AppTest {
 protected:
  AutoSaveGuards() : AppTest("autosave-guards") {}

  fs::path autosave() const { return dir_ / "data" / "vexelbrush" / "autosave.png"; }
  static std::string ErrorText(const json& map) {
    const json* dialog = Named(map["widgets"], "errorCanvas");
    return dialog ? dialog->value("text", std::string()) : std::string();
  }
};

// A skin that neither app shows unless it loads this file.
engine::Image Marked() {
  engine::Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      img.SetPixel8(x, y, {200, static_cast<std::uint8_t>(x * 3), 7, 255});
  return img;
}

TEST_F(AutoSaveGuards, ASecondAppOnTheDataFolderSaysSoAndNeverWritesTheAutosave) {
  AppSession first(dir_);
  ASSERT_TRUE(first.StartPastWelcome({"--window", "640x480"}));

  // The second loads a skin of its own from the command line and runs well past its 3-second
  // autosave (headless: a fixed step, done in moments), then quits, which autosaves too.
  const fs::path marked = dir_ / "marked.png";
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(engine::EncodePng(Marked(), png));
  std::ofstream(marked, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const fs::path map = dir_ / "second-map.json";
  const std::string home = dir_.string();
  AppProcess second;
  ASSERT_TRUE(second.Start(
      VX_APP_BINARY, {"--headless", "--frames", "600", "--ui-map", map.string(), marked.string()},
      {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data", "XDG_CACHE_HOME=" + home + "/cache",
       "XDG_CONFIG_HOME=" + home + "/config"}));
  EXPECT_EQ(second.Wait(), 0);
  std::ifstream in(map);
  const json seen = json::parse(in, nullptr, false);
  ASSERT_TRUE(seen.is_object());
  EXPECT_EQ(ErrorText(seen), "Attention\nAnother window is editing; this one will not autosave.");
  engine::Image saved;
  ASSERT_TRUE(engine::LoadPngFile(autosave().string(), saved)) << "the first one's autosave";
  EXPECT_NE(saved.GetPixel8(20, 20), Marked().GetPixel8(20, 20))
      << "the second one's skin never reached the autosave";

  // Only the first window is left: give it the keys again and quit it.
  const std::optional<std::string> ids = Output({"xdotool", "search", "--name", "Vexelbrush"});
  ASSERT_TRUE(ids && !ids->empty());
  Xdo({"windowfocus", "--sync", ids->substr(0, ids->find('\n'))});
  EXPECT_FALSE(first.QuitWithEscape("autosave_first_window.png").empty());
}

TEST_F(AutoSaveGuards, AnAutosaveThatCannotBeWrittenIsShownOnce) {
  // A file where the data folder goes: nothing can be written there, even by root, whom a
  // read-only folder would not stop.
  std::ofstream(dir_ / "data") << "not a folder";
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "640x480"}));
  const json told = session.WaitForMap([](const json& m) { return !ErrorText(m).empty(); },
                                       "the autosave's error dialog");
  ASSERT_TRUE(told.is_object());
  const std::string text = ErrorText(told);
  const std::string head = "Attention\nCan't autosave skin.\nCannot create folder ";
  EXPECT_EQ(text.substr(0, head.size()), head) << text;
  ASSERT_TRUE(session.ClickNamed("errorButton"));
  session.WaitForMap([](const json& m) { return ErrorText(m).empty(); }, "the dialog closed");
  // Two more autosaves fail the same way: the user has been told.
  std::this_thread::sleep_for(7s);
  EXPECT_EQ(ErrorText(session.Map()), "") << "told once";
  EXPECT_FALSE(session.QuitWithEscape("autosave_cannot_write.png").empty());
}

}  // namespace
