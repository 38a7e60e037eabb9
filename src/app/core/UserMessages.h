#pragma once
// The one way the editor tells the user something: the error, information and waiting
// dialogs. Model, file and online code return an engine::Status; the place that decides the
// user should hear of it (an entry point such as a load, an export's callback, a download's end)
// calls this service with one of the texts below. The scene's assembly installs the dialogs as
// the service (Scene::SetMessages); a test may install a fake.
//
// Contract, as the dialogs keep it: one dialog per kind, so a second show of a kind replaces
// the texts of the first (no queue); the three kinds are independent, so showing one hides no
// other (a failed download shows its error, then closes the waiting dialog itself). A show or
// a close plays no sound and writes no log line. All calls on the main thread.
#include <cstdint>
#include <string>

namespace app {

struct UserMessage {
  std::string title;
  std::string text;
};

class UserMessages {
 public:
  virtual ~UserMessages() = default;
  // Until the user presses its button.
  virtual void ShowError(UserMessage message) = 0;
  virtual void ShowInfo(UserMessage message) = 0;
  // Until the work it announces calls CloseWaiting, with or without success.
  virtual void ShowWaiting(UserMessage message) = 0;
  virtual void CloseWaiting() = 0;
};

// The system's own texts, each written once here.
namespace messages {

// "Loading Skin Error" over `text`: an image refused as a skin.
UserMessage LoadingSkinError(std::string text);
// The text of LoadingSkinError for an image of another size than 64x64 and 64x32 ("128x96").
std::string SkinSizeText(std::uint64_t width, std::uint64_t height);
// `random`: the download of a random player's skin, else one by name.
UserMessage LoadingSkinOnlineError(bool random);
UserMessage CantFindMCPESkinError();
UserMessage CantSaveMCPESkinError();
UserMessage CantSaveGallerySkinError();
UserMessage CantShareSkinError();
UserMessage CantLoadAutoSaveError();
// The autosave is off: another window holds the data folder.
UserMessage AutoSaveElsewhereError();
// A failed autosave, `why` being the system's reason.
UserMessage CantAutoSaveError(std::string why);

UserMessage AboutUsInfo(const std::string& contact);
UserMessage MCPEExportSuccessInfo();
UserMessage GalleryExportSuccessInfo();
// A picture of the character went into the pictures (the save screen's picture entry).
UserMessage RenderSavedInfo();

UserMessage LoadingSkinOnlineWaiting();

}  // namespace messages

}  // namespace app
