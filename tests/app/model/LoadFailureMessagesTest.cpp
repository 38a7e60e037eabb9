// Every way a skin load fails answers with a Status and tells the user through the scene's
// user-messages service alone: with a fake service installed, the dialogs themselves stay shut
// and the fake hears the system's own texts, in order.
#include <string>
#include <vector>

#include "FilesHarness.h"
#include "app/core/Scene.h"
#include "app/core/UserMessages.h"
#include "app/screens/dialogs/WaitingCanvas.h"

namespace testing_app {
namespace {

using engine::ErrorKind;

// Each call as one line: "error: title / text", "info: ...", "waiting: ...", "close waiting".
struct FakeMessages final : app::UserMessages {
  void ShowError(app::UserMessage m) override { Said("error", m); }
  void ShowInfo(app::UserMessage m) override { Said("info", m); }
  void ShowWaiting(app::UserMessage m) override { Said("waiting", m); }
  void CloseWaiting() override { said.push_back("close waiting"); }
  void Said(const char* kind, const app::UserMessage& m) {
    said.push_back(std::string(kind) + ": " + m.title + " / " + m.text);
  }
  std::vector<std::string> said;
};

class LoadFailures : public FilesTest {
 protected:
  FakeMessages& Install() {
    Start().sceneRoot().SetMessages(&fake);
    return fake;
  }
  bool AnyDialogShown() {
    const app::RootView& view = *app->sceneRoot().view;
    return error().shown() || info().shown() || view.waitingCanvas->shown();
  }
  FakeMessages fake;
};

TEST_F(LoadFailures, EachFailureReturnsItsKindAndTellsTheSameTextThroughTheService) {
  struct Case {
    const char* what;
    std::function<engine::Status(app::Character&, const fs::path& folder)> load;
    ErrorKind kind;
    const char* said;
  };
  const Case cases[] = {
      {"an image of another size",
       [](app::Character& ch, const fs::path&) { return ch.HandleTexture(PatternSkin(128, 96)); },
       ErrorKind::Invalid, "error: Loading Skin Error / 128x96"},
      {"a chosen file of another size",
       [](app::Character& ch, const fs::path& folder) {
         WriteBytes(folder / "big.png", Png(PatternSkin(32, 64)));
         return ch.LoadImageFile((folder / "big.png").string());
       },
       ErrorKind::Invalid, "error: Loading Skin Error / 32x64"},
      {"a chosen file that is no PNG",
       [](app::Character& ch, const fs::path& folder) {
         WriteBytes(folder / "skin.gif", {'G', 'I', 'F', '8', '9', 'a'});
         return ch.LoadImageFile((folder / "skin.gif").string());
       },
       ErrorKind::Invalid, "error: Loading Skin Error / Can't read this file as a PNG image."},
      {"a chosen file that is missing",
       [](app::Character& ch, const fs::path& folder) {
         return ch.LoadImageFile((folder / "none.png").string());
       },
       ErrorKind::NotFound, "error: Loading Skin Error / Can't read this file as a PNG image."},
      {"no game skin below the path",
       [](app::Character& ch, const fs::path& folder) {
         return ch.LoadMCPECallBack(folder.string() + "/");
       },
       ErrorKind::NotFound, "error: Can't Locate MCPE Skin / Please import from Gallery instead."},
      {"a game skin that is no PNG",
       [](app::Character& ch, const fs::path& folder) {
         WriteBytes(folder / "custom.png", {'n', 'o'});
         return ch.LoadTextureFromDisk((folder / "custom.png").string());
       },
       ErrorKind::Invalid, "error: Can't Locate MCPE Skin / Please import from Gallery instead."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    fake.said.clear();
    Install();
    app->Frames(1);
    const engine::Status s = c.load(character(), dir);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(engine::ErrorKindName(s.kind()), std::string(engine::ErrorKindName(c.kind)));
    EXPECT_EQ(fake.said, std::vector<std::string>{c.said});
    EXPECT_FALSE(AnyDialogShown()) << "the model opened a dialog itself";
  }
}

TEST_F(LoadFailures, AnUnreadableAutosaveIsToldAsTheAttentionMessage) {
  WriteBytes(autosave(), {0x89, 'P', 'N', 'G'});
  Install();
  app->Frames(1);  // the autoload
  EXPECT_EQ(fake.said, std::vector<std::string>{"error: Attention / Can't load autosaved skin."});
  EXPECT_FALSE(AnyDialogShown());
}

// The download closes the waiting dialog itself, after its error: the service does not close
// one dialog because another opens (the dialogs are independent, one of each kind).
TEST_F(LoadFailures, AFailedDownloadShowsItsErrorThenClosesTheWaitingDialog) {
  Install();
  app->Frames(1);
  app->character().LoadSkinOnline("nobody");  // unscripted: the fake web answers 404
  app->Frames(5);
  EXPECT_EQ(fake.said, (std::vector<std::string>{"error: Can't download skin / 1. Check Internet "
                                                 "connection.\n2. Check if the name is correct.",
                                                 "close waiting"}));
  EXPECT_FALSE(AnyDialogShown());
}

}  // namespace
}  // namespace testing_app
