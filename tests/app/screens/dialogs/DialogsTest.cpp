// The message dialogs in the headless editor: every text exactly as the app shows it, one
// dialog object per kind (a second show replaces the first's texts), the OK buttons through
// real clicks, the dialogs on the screen stack (so keys and the wheel leave the editor alone),
// and what the UI map says of a shown dialog.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/diagnostics/UiMapWriter.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "app/screens/dialogs/WaitingCanvas.h"
#include "engine/Camera.h"
#include "engine/ui/Text.h"
#include "support/ToolbarTestHarness.h"

namespace testing_app {
namespace {

using nlohmann::json;

// Shows the error, info and waiting dialogs by direct calls and reads the result from their text
// objects, the screen stack and the UI map. A show takes effect on the texts and the stack at
// once, while a frame is run before a test clicks, sends keys or builds the map. Dialogs are
// hidden either by a call to Hide or by a click on their own button, and either way they must
// leave the stack. Each test builds its own editor, so no dialog carries over from one to the
// next.
struct Dialogs : ToolbarHarness {
  app::ErrorCanvas& error() { return *sceneRoot().view->errorCanvas; }
  app::InfoCanvas& info() { return *sceneRoot().view->infoCanvas; }
  app::WaitingCanvas& waiting() { return *sceneRoot().view->waitingCanvas; }

  // The result points into the map passed in and is good only while that map lives, so a caller
  // that reads the widget must keep the map in a variable. Null means that no widget has the name.
  // The map must have a widgets entry, because indexing a const json does not create one.
  const json* Widget(const json& map, const std::string& name) {
    for (const json& w : map["widgets"])
      if (w["name"] == name) return &w;
    return nullptr;
  }
};

TEST(DialogsTest, EveryShowSetsItsTitleAndMessage) {
  Dialogs h;
  struct Case {
    const char* what;
    // Returning the common base lets one loop check three kinds of dialog. The lambdas spell out
    // the reference as their return type because they would otherwise return a copy instead of the
    // editor's own dialog.
    std::function<app::MessageDialog&(Dialogs&)> show;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"custom error",
       [](Dialogs& d) -> app::MessageDialog& {
         d.error().ShowCustomError("Loading Skin Error", "128x96");
         return d.error();
       },
       "Loading Skin Error", "128x96"},
      {"download by name",
       [](Dialogs& d) -> app::MessageDialog& {
         d.error().ShowLoadingSkinOnlineError(false);
         return d.error();
       },
       "Can't download skin", "1. Check Internet connection.\n2. Check if the name is correct."},
      {"random download",
       [](Dialogs& d) -> app::MessageDialog& {
         d.error().ShowLoadingSkinOnlineError(true);
         return d.error();
       },
       "Can't download skin", "Please try again."},
      {"no game skin",
       [](Dialogs& d) -> app::MessageDialog& {
         d.error().ShowCantFindMCPESkinError();
         return d.error();
       },
       "Can't Locate MCPE Skin", "Please import from Gallery instead."},
      {"no game folder",
       [](Dialogs& d) -> app::MessageDialog& {
         d.error().ShowCantSaveMCPESkinError();
         return d.error();
       },
       "Can't Save MCPE Skin", "Please export to Gallery instead."},
      {"pictures save failed",
       [](Dialogs& d) -> app::MessageDialog& {
         d.error().ShowCantSaveGallerySkinError();
         return d.error();
       },
       "Error", "Can't save skin to gallery."},
      {"about",
       [](Dialogs& d) -> app::MessageDialog& {
         d.info().ShowAboutUsInfo();
         return d.info();
       },
       "Vexelbrush 7.1", "Contact us: hello@vexelbrush.app"},
      {"game export",
       [](Dialogs& d) -> app::MessageDialog& {
         d.info().ShowMCPEExportSuccessInfo();
         return d.info();
       },
       "Success!", "Please restart MCPE :D"},
      {"pictures export",
       [](Dialogs& d) -> app::MessageDialog& {
         d.info().ShowGalleryExportSuccessInfo();
         return d.info();
       },
       "Success!", "Skin is saved to gallery. "},
      {"download wait",
       [](Dialogs& d) -> app::MessageDialog& {
         d.waiting().ShowLoadingSkinOnlineWaiting();
         return d.waiting();
       },
       "Downloading Skin", "Please wait . . ."},
  };
  // The cases share one editor, so each has to hide its dialog and leave the stack empty, or the
  // next case would start with a dialog already open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::MessageDialog& dialog = c.show(h);
    EXPECT_TRUE(dialog.shown());
    EXPECT_EQ(dialog.title->text, c.title);
    EXPECT_EQ(dialog.info->text, c.message);
    // Compares addresses, so the top screen must be this very dialog and not just one with the
    // same texts.
    EXPECT_EQ(h.sceneRoot().screens().Top(), &dialog.gameObject());
    dialog.Hide();
    EXPECT_FALSE(dialog.shown());
    EXPECT_TRUE(h.sceneRoot().screens().empty());
  }
  // Checked once after the loop, so the zero covers all ten shows and hides.
  EXPECT_EQ(h.clicks(), 0) << "a dialog plays no sound of its own";
}

// The setting is written after the editor has been built and still appears in the text, so the
// address has to be read when the dialog is shown and not at start-up.
TEST(DialogsTest, TheAboutTextTakesTheContactAddressFromTheSettings) {
  Dialogs h;
  h.settings.SetString(app::InfoCanvas::kContactKey, "team@example.org");
  h.info().ShowAboutUsInfo();
  EXPECT_EQ(h.info().info->text, "Contact us: team@example.org");
}

TEST(DialogsTest, OneDialogPerKindAndTheOkButtonsHideThem) {
  Dialogs h;
  // Opened first so that it lies beneath the error dialog, to show that neither a second show nor
  // the OK button of the upper one disturbs it.
  h.waiting().ShowLoadingSkinOnlineWaiting();
  h.error().ShowCustomError("First", "one");
  h.error().ShowLoadingSkinOnlineError(true);  // replaces, no queue
  h.Frames(1);
  EXPECT_EQ(h.error().title->text, "Can't download skin");
  EXPECT_EQ(h.error().info->text, "Please try again.");
  EXPECT_TRUE(h.waiting().shown()) << "showing one dialog hides no other";
  // Three shows but two entries: the second error reuses the dialog that is already open instead
  // of adding another.
  EXPECT_EQ(h.sceneRoot().screens().open().size(), 2u);

  h.Click("errorButton");
  EXPECT_FALSE(h.error().shown());
  EXPECT_TRUE(h.waiting().shown());
  // Must go before the info dialog is tried, since the test ends by expecting an empty stack.
  h.waiting().Hide();

  h.info().ShowGalleryExportSuccessInfo();
  h.Frames(1);
  h.Click("infoButton");
  EXPECT_FALSE(h.info().shown());
  EXPECT_TRUE(h.sceneRoot().screens().empty());
}

TEST(DialogsTest, KeysAndTheWheelLeaveTheEditorBehindADialog) {
  Dialogs h;
  h.error().ShowCantFindMCPESkinError();
  h.Frames(1);
  // Both are taken once the dialog is up and before any input. The position is a copy, so a later
  // move of the camera cannot change the value it is compared with.
  engine::GameObject* tool = h.ActiveTool();
  const glm::vec3 camera = h.world.mainCamera()->transform().position();
  // The key is held through one frame and released in the next, so that handling on either the
  // press or the release would show up in the checks.
  h.backend.KeyPress(engine::Key::P);
  h.backend.Wheel(1.0f);
  h.Frames(1);
  h.backend.KeyRelease(engine::Key::P);
  h.Frames(1);
  EXPECT_EQ(h.ActiveTool(), tool);
  EXPECT_EQ(h.world.mainCamera()->transform().position(), camera);
}

TEST(DialogsTest, TheUiMapNamesAShownDialogAndReadsTitleAndMessage) {
  Dialogs h;
  h.error().ShowLoadingSkinOnlineError(false);
  h.Frames(1);
  // Kept in a variable because card points into it.
  const json map = app::UiMapWriter::Build(h.world);
  const json* card = h.Widget(map, "errorCanvas");
  // Stops the test here if the card is missing, as the next check dereferences it.
  ASSERT_NE(card, nullptr);
  // The title and the message are joined by a line break, so this two-line message reads as three
  // lines.
  EXPECT_EQ((*card)["text"],
            "Can't download skin\n1. Check Internet connection.\n2. Check if the name is correct.");
  EXPECT_NE(h.Widget(map, "errorButton"), nullptr);
  EXPECT_EQ(map["screens"], json::array({"errorCanvas"}));
  h.error().Hide();
  h.Frames(1);
  // Builds a new map, since the earlier one is a snapshot from when the dialog was still up.
  EXPECT_EQ(h.Widget(app::UiMapWriter::Build(h.world), "errorCanvas"), nullptr);
}

// The window is shrunk before the dialog opens, and frames are run before measuring so that the
// layout can follow the new size.
TEST(DialogsTest, TheCardStaysInsideASliverOfAWindow) {
  Dialogs h;
  h.backend.SetWindowSize({200, 120});
  h.info().ShowAboutUsInfo();
  h.Frames(2);
  const engine::ui::Rect r = h.RectOf("infoCanvas");
  EXPECT_GE(r.x, 0.0f);
  EXPECT_GE(r.y, 0.0f);
  // Adds the width to get the right edge: a card at x = 10 with width 180 ends at 190 and fits,
  // while one at x = 30 would end at 210 and fail.
  EXPECT_LE(r.x + r.width, 200.0f);
  EXPECT_LE(r.y + r.height, 120.0f);
}

}  // namespace
}  // namespace testing_app
