// The in-app image list in the headless editor, through real clicks and keys, on a desktop
// whose gallery has no file chooser: "Open image" on the new-skin screen shows the list of the
// PNG images of a scratch pictures folder and its album (no other file, no folder, no link),
// a chosen or typed file goes the way of a chooser's answer (the log line, the load, the
// error dialog for a bad file), Cancel changes nothing, typing in the path field leaves the
// editor alone, and the screen fits small windows, its texts within their places (a long name
// cut in the middle, the line for an empty list clear of the page buttons).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/diagnostics/UiMapWriter.h"
#include "app/model/FilesHarness.h"
#include "app/screens/picker/ImagePickerCanvas.h"
#include "app/screens/picker/PictureFiles.h"
#include "engine/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextMetrics.h"
#include "support/ToolbarTestHarness.h"

namespace testing_app {
namespace {

using engine::Key;
using engine::log::Capture;
using engine::log::Level;
using nlohmann::json;

// A scratch folder, gone with the test.
struct ScratchDir {
  ScratchDir() {
    // mkdtemp writes the unique name over the X's in place, so this has to be a writable array,
    // and the path can only be taken from it after the call.
    char pattern[] = "/tmp/vx-picker-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    path = pattern;
  }
  // Removing a symbolic link this way deletes the link and not its target, so links made inside
  // the folder cannot take other files with them.
  ~ScratchDir() { fs::remove_all(path); }
  fs::path path;
};

// Gives `file` a write time `age` seconds before the newest, so "newest first" is exact.
void Age(const fs::path& file, int age) {
  // The extra 100 seconds put an aged file behind files just written and left alone: age 30 gives
  // a time 130 seconds back. The clock is read anew on each call, but the whole-second steps used
  // here are far larger than that drift.
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(100 + age));
}

// The toolbar harness set up as a desktop without a file chooser, with a pictures folder of its
// own. The base class is built first, so the constructor body can change its gallery and services
// before any click.
struct Picker : ToolbarHarness {
  explicit Picker(glm::ivec2 window = {960, 720}) : ToolbarHarness(true, window) {
    gallery.hasChooser = false;
    services.folders.pictures = scratch.path / "Pictures";
    fs::create_directories(pictures());
  }
  // Only puts the path together, so it stays usable after a test has deleted the folder itself.
  fs::path pictures() const { return scratch.path / "Pictures"; }
  app::ImagePickerCanvas& screen() { return *sceneRoot().view->imagePicker; }
  bool open() { return screen().gameObject().activeSelf(); }
  engine::ui::InputField& field() { return *screen().pathField; }
  // Takes the user's route through the new-skin screen, so the editor's toolbar must be reachable:
  // a list still open has to be cancelled first. Both clicks are counted, which is why tests that
  // compare counts read the counter afterwards.
  void Open() {
    Click("buttonNew");
    Click("galleryButton");
  }
  // Returns a copy of the document's bytes, so a result taken before a load can still be compared
  // after it.
  std::vector<std::uint8_t> SkinBytes() {
    const engine::Image& s = character().document().ToImage();
    return {s.data(), s.data() + s.sizeInBytes()};
  }
  bool error() { return sceneRoot().view->errorCanvas->shown(); }
  // The shown rows' names, top to bottom, from the UI map.
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    const json map = app::UiMapWriter::Build(world);
    for (const json& w : map["widgets"]) {
      const std::string name = w["name"];
      // rfind from position 0 matches only names that start with the prefix. The map has just the
      // rows of the current page, at most five; the whole list is in the screen's files().
      if (name.rfind("pickFile", 0) == 0) out.push_back(w.value("text", ""));
    }
    return out;
  }
  std::vector<std::string> Screens() {
    std::vector<std::string> out;
    const json map = app::UiMapWriter::Build(world);
    for (const json& s : map["screens"]) out.push_back(s);
    return out;
  }
  void Key1(Key key) {
    backend.KeyPress(key);
    backend.KeyRelease(key);
    Frames(1);
  }

  // Members are built before the constructor's body runs, and that body needs this path for the
  // pictures folder.
  ScratchDir scratch;
};

TEST(ImagePicker, ListsOnlyThePngFilesOfThePicturesAndTheAlbumNewestFirst) {
  Picker h;
  const fs::path p = h.pictures();
  // A second folder beside the pictures, so that the links below lead to real PNG files that lie
  // outside them.
  ScratchDir outside;
  WriteBytes(outside.path / "secret.png", Png(PatternSkin(64, 64)));
  WriteBytes(outside.path / "album" / "hidden.png", Png(PatternSkin(64, 64)));
  WriteBytes(p / "old.png", Png(PatternSkin(64, 64)));
  // The extension counts in capitals too.
  WriteBytes(p / "SHOUT.PNG", Png(PatternSkin(64, 64)));
  WriteBytes(p / "Vexelbrush" / "Skin1.png", Png(PatternSkin(64, 64)));
  WriteBytes(p / "notes.txt", {1, 2, 3});
  // Only the last extension decides, so .png in the middle of a name is not enough. The folder on
  // the next line has the right ending but is no file.
  WriteBytes(p / "image.png.txt", {1, 2, 3});
  fs::create_directories(p / "folder.png");
  // Of the subfolders only the album is searched; an image in another one stays out of the list.
  WriteBytes(p / "other" / "deeper.png", Png(PatternSkin(64, 64)));
  fs::create_symlink(outside.path / "secret.png", p / "link.png");
  // A link is left out even when its target is itself a listed picture.
  fs::create_symlink(p / "old.png", p / "inside-link.png");
  Age(p / "old.png", 30);
  Age(p / "SHOUT.PNG", 20);
  Age(p / "Vexelbrush" / "Skin1.png", 10);

  h.Open();
  EXPECT_TRUE(h.open());
  EXPECT_TRUE(h.gallery.picks().empty()) << "no chooser to ask";
  EXPECT_EQ(h.Screens(), std::vector<std::string>{"imagePicker"});
  // Ages 10, 20 and 30 give this order. A file of the album carries its folder's name in the row,
  // one directly in the pictures does not.
  EXPECT_EQ(h.Listed(), (std::vector<std::string>{"Vexelbrush/Skin1.png", "SHOUT.PNG", "old.png"}));
  h.Click("cancelButton");

  // A linked album is not followed either.
  fs::rename(p / "Vexelbrush", outside.path / "moved");
  // The real album was moved away first to free its name. If the link were followed, hidden.png
  // would turn up in the list.
  fs::create_symlink(outside.path / "album", p / "Vexelbrush");
  h.Open();
  EXPECT_EQ(h.Listed(), (std::vector<std::string>{"SHOUT.PNG", "old.png"}));
  h.Click("cancelButton");

  // No pictures folder at all: an empty list that says so, and the path field still works.
  fs::remove_all(p);
  h.Open();
  EXPECT_TRUE(h.open());
  EXPECT_TRUE(h.Listed().empty());
  EXPECT_EQ(h.screen().pageLabel->text, "No PNG images in your pictures");
}

TEST(ImagePicker, PagesThroughAtMostTheNewestFiftyFiles) {
  Picker h;
  for (int i = 0; i < 60; ++i) {
    const fs::path f = h.pictures() / ("f" + std::to_string(i) + ".png");
    // One byte is no valid PNG, yet the file is listed: the list goes by the name and does not
    // decode the content.
    WriteBytes(f, {1});
    Age(f, i);  // f0 the newest
  }
  h.Open();
  // Ten of the 60 files fall off the end, the oldest ones, f50 to f59. files() holds every page
  // together, while the rows checked next are the first page alone.
  EXPECT_EQ(h.screen().files().size(), app::ImagePickerCanvas::kMaxFiles);
  EXPECT_EQ(h.Listed(),
            (std::vector<std::string>{"f0.png", "f1.png", "f2.png", "f3.png", "f4.png"}));
  EXPECT_EQ(h.screen().pageLabel->text, "1\u20135 of 50");
  h.Click("previousPage");
  EXPECT_EQ(h.Listed().front(), "f0.png") << "stays on the first page";
  // Fifty files at five a page make ten pages, so nine clicks reach the last one. The other three
  // must change nothing.
  for (int i = 0; i < 12; ++i) h.Click("nextPage");
  EXPECT_EQ(h.Listed(),
            (std::vector<std::string>{"f45.png", "f46.png", "f47.png", "f48.png", "f49.png"}));
  EXPECT_EQ(h.screen().pageLabel->text, "46\u201350 of 50");
}

TEST(ImagePicker, AChosenOrTypedFileGoesTheWayOfTheChoosersAnswer) {
  enum class How { Row, OpenButton, Return, Cancel };
  struct Case {
    const char* what;
    How how;
    // The scratch path is not known until the test runs, so "<abs>" stands in the table and is
    // swapped for the real path when typing.
    std::string typed;  // for the field; relative paths are inside the pictures
    bool loads;
    bool error;
  };
  const Case cases[] = {
      {"a row", How::Row, "", true, false},
      {"a typed absolute path", How::OpenButton, "<abs>", true, false},
      {"a typed relative path, by Return", How::Return, "Vexelbrush/skin.png", true, false},
      {"a missing file", How::OpenButton, "missing.png", false, true},
      {"a file that is no PNG", How::OpenButton, "notes.png", false, true},
      {"a folder", How::Return, "Vexelbrush", false, true},
      {"an empty field", How::OpenButton, "", false, false},
      {"cancel", How::Cancel, "skin.png", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picker h;
    const engine::Image skin = PatternSkin(64, 64, 5);
    const fs::path file = h.pictures() / "Vexelbrush" / "skin.png";
    WriteBytes(file, Png(skin));
    WriteBytes(h.pictures() / "notes.png", {'n', 'o'});
    // Puts notes.png 110 seconds back, while skin.png keeps its fresh time. That makes skin.png
    // the newest and so the row pickFile0 that the first case clicks.
    Age(h.pictures() / "notes.png", 10);
    const std::vector<std::uint8_t> before = h.SkinBytes();
    h.Open();
    ASSERT_TRUE(h.open());
    // Started after the list is open, so it holds only what the choice itself logs.
    Capture log;
    const int clicks = h.clicks();
    switch (c.how) {
      case How::Row:
        h.Click("pickFile0");
        break;
      case How::Cancel:
        h.Click("pathField");  // typed, then thought better of
        h.backend.Type(c.typed);
        h.Frames(1);
        h.Click("cancelButton");
        break;
      case How::OpenButton:
      case How::Return:
        h.Click("pathField");
        h.backend.Type(c.typed == "<abs>" ? file.string() : c.typed);
        h.Frames(1);
        if (c.how == How::Return)
          h.Key1(Key::Return);
        else
          h.Click("openButton");
        break;
    }
    h.Frames(1);
    // With nothing typed the button leaves the list up and logs no path. The checks below expect a
    // closed list, so this case ends here.
    if (c.typed.empty() && c.how == How::OpenButton) {
      EXPECT_TRUE(h.open()) << "nothing to open yet";
      EXPECT_FALSE(log.Contains("Image path:"));
      continue;
    }
    EXPECT_FALSE(h.open());
    // One click in each case: focusing the path field adds none, and Return in the field counts
    // the same as the button.
    EXPECT_EQ(h.clicks(), clicks + 1);
    EXPECT_EQ(h.error(), c.error);
    const bool cancelled = c.how == How::Cancel;
    // A row logs the file's full path, not the shorter text it shows. A relative name is joined to
    // the pictures folder, so missing.png is logged as that folder's missing.png, and this holds
    // even when the load then fails.
    const std::string expectedPath =
        c.how == How::Row || c.typed == "<abs>" ? file.string() : (h.pictures() / c.typed).string();
    EXPECT_TRUE(
        log.Contains(Level::Info, cancelled ? "Image path: " : "Image path: " + expectedPath));
    // The text expected for a cancel is also the start of a line with a path, so finding it proves
    // little alone. The paths here are absolute, so a slash after it would mean one was passed on.
    if (cancelled) {
      EXPECT_FALSE(log.Contains("Image path: /"));
    }
    const std::vector<std::uint8_t> loaded(skin.data(), skin.data() + skin.sizeInBytes());
    // A failed or cancelled choice must leave the skin the same byte for byte, not merely valid.
    EXPECT_EQ(h.SkinBytes(), c.loads ? loaded : before);
    EXPECT_TRUE(h.gallery.picks().empty());
  }
}

TEST(ImagePicker, KeysLeaveTheEditorAloneWhileThePathFieldHasFocus) {
  Picker h;
  h.Open();
  h.Click("pathField");
  ASSERT_TRUE(h.field().isFocused());
  const float distance = h.ctrl().camera->distance;
  // Each key comes with the text it types, as from a keyboard, so a shortcut that ignored the
  // focus would show. P picks the pencil, as the end of this test confirms.
  h.backend.KeyPress(Key::P);
  h.backend.Type("p");
  h.backend.KeyRelease(Key::P);
  h.backend.KeyPress(Key::N);
  h.backend.Type("n");
  h.backend.KeyRelease(Key::N);
  h.backend.KeyPress(Key::Minus);
  h.backend.Type("-");
  h.backend.KeyRelease(Key::Minus);
  h.backend.Wheel(-1.0f);
  h.Frames(1);
  EXPECT_EQ(h.field().text(), "pn-");
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate));
  EXPECT_FLOAT_EQ(h.ctrl().camera->distance, distance);
  EXPECT_EQ(h.Screens(), std::vector<std::string>{"imagePicker"});
  h.Click("cancelButton");
  EXPECT_TRUE(h.sceneRoot().screens().empty());
  h.Key1(Key::P);
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Pencil)) << "keys are back";

  // Opened again, the field starts empty.
  h.Open();
  // The text typed before the cancel, "pn-", must not come back.
  EXPECT_EQ(h.field().text(), "");
}

TEST(ImagePicker, WithAChooserTheChooserIsAskedAndTheListStaysShut) {
  Picker h;
  // Set after the harness is built and still obeyed, so the choice between chooser and list is
  // made when the button is clicked.
  h.gallery.hasChooser = true;
  h.Open();
  EXPECT_EQ(h.gallery.picks().size(), 1u);
  EXPECT_FALSE(h.open());
}

TEST(ImagePicker, EveryWidgetFitsSmallWindows) {
  const std::vector<std::string> names = {"pickFile0",    "pickFile1",    "pickFile2", "pickFile3",
                                          "pickFile4",    "previousPage", "nextPage",  "pathField",
                                          "cancelButton", "openButton"};
  auto inside = [](const engine::ui::Rect& r, glm::ivec2 w) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= w.x && r.y + r.height <= w.y && r.width > 0 &&
           r.height > 0;
  };
  // The comparisons are strict, so widgets that only touch do not overlap: one from x 0 to 10 and
  // one from 10 to 20 pass.
  auto overlap = [](const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  for (glm::ivec2 window :
       {glm::ivec2{480, 480}, glm::ivec2{480, 900}, glm::ivec2{900, 480}, glm::ivec2{960, 720}}) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    Picker h(window);
    // One file more than a page holds, so all five rows are there to measure and a second page
    // exists.
    for (int i = 0; i < 6; ++i) WriteBytes(h.pictures() / ("s" + std::to_string(i) + ".png"), {1});
    h.Open();
    std::vector<engine::ui::Rect> rects;
    for (const std::string& name : names) {
      const engine::ui::Rect r = h.RectOf(name);
      EXPECT_TRUE(inside(r, window)) << name;
      EXPECT_GE(r.height, 30.0f) << name << " stays a target";
      // Each widget is compared with those already collected, which covers every pair once.
      for (const engine::ui::Rect& other : rects) EXPECT_FALSE(overlap(r, other)) << name;
      rects.push_back(r);
    }
  }
}

TEST(ImagePicker, ItsTextsStayInTheirPlacesAndClearOfItsButtons) {
  const std::string longName = "a_very_long_name_for_a_skin_that_goes_on_and_on_and_on_final.png";
  for (bool empty : {true, false})
    for (glm::ivec2 window : {glm::ivec2{960, 720}, glm::ivec2{480, 480}}) {
      SCOPED_TRACE(std::string(empty ? "empty " : "long name ") + std::to_string(window.x));
      Picker h(window);
      if (!empty) {
        WriteBytes(h.pictures() / longName, {1});
        WriteBytes(h.pictures() / "short.png", {1});
      }
      h.Open();
      engine::ui::DrawList list;
      // The draw list tells which texts are drawn and where, the UI map which widgets lie there.
      // Both are taken with no frame in between, so they describe the same layout.
      h.events.BuildDrawList(h.world, list);
      const json map = app::UiMapWriter::Build(h.world);
      const engine::ui::Rect card = h.RectOf("imagePicker");
      bool cut = false;
      for (const auto& command : list) {
        const auto* t = std::get_if<engine::ui::DrawText>(&command);
        if (!t || t->text.empty() || t->rect.x < card.x || t->rect.y < card.y ||
            t->rect.x + t->rect.width > card.x + card.width + 0.5f)
          continue;  // the toolbar's, under the screen
        // Where the (centred) line is drawn, measured as the text is drawn.
        const float width =
            engine::ui::CurrentTextMetrics().Measure(t->text, t->fontSize, t->bold).x;
        EXPECT_LE(width, t->rect.width + 0.5f) << t->text;
        // Half of the spare width goes on each side: a text 80 wide in a place 200 wide at x 100
        // is drawn from 160 to 240. Using the whole place instead would report overlaps where
        // nothing is drawn.
        const engine::ui::Rect drawn{t->rect.x + (t->rect.width - width) * 0.5f, t->rect.y, width,
                                     t->rect.height};
        // The screen's own widgets: those drawn after its backdrop.
        bool above = false;
        for (const json& w : map["widgets"]) {
          const std::string name = w["name"];
          if (name == "Backdrop") above = true;
          // The card is skipped as well, since it lies under all of the screen's texts.
          if (!above || name == "imagePicker" || name == "Backdrop") continue;
          const auto& r = w["rect"];
          const engine::ui::Rect other{r[0], r[1], r[2], r[3]};
          // A widget that covers the text's whole place counts as its holder, such as a button
          // under its own label, and may overlap it.
          const bool own =
              other.x <= t->rect.x && other.x + other.width >= t->rect.x + t->rect.width &&
              other.y <= t->rect.y && other.y + other.height >= t->rect.y + t->rect.height;
          const bool overlap = drawn.x < other.x + other.width && other.x < drawn.x + drawn.width &&
                               drawn.y < other.y + other.height && other.y < drawn.y + drawn.height;
          EXPECT_TRUE(own || !overlap) << t->text << " over " << name;
        }
        if (t->text.find("\u2026") != std::string::npos) {
          cut = true;
          EXPECT_EQ(t->text.rfind("a_very_long", 0), 0u) << t->text;
          // The last nine characters are exactly "final.png", so the cut keeps the end of the name
          // and its extension. A shortened short.png would fail the check before this one.
          EXPECT_EQ(t->text.substr(t->text.size() - 9), "final.png") << t->text;
        }
      }
      EXPECT_EQ(cut, !empty) << "the long name is cut, the short one is whole";
      EXPECT_EQ(h.Listed().size(), empty ? 0u : 2u);
    }
}

}  // namespace
}  // namespace testing_app
