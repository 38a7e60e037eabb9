#include "app/files/AutoSaveController.h"

#include <filesystem>
#include <vector>

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/core/UserMessages.h"
#include "app/files/AutoSaveWriter.h"
#include "app/model/Character.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

namespace app {

AutoSaveController::AutoSaveController() : writer_(std::make_unique<AutoSaveWriter>()) {}
// The writer finishes a waiting autosave before it goes.
AutoSaveController::~AutoSaveController() = default;

void AutoSaveController::OnStart() {
  character = scene().view->character;
  if (!character) {
    engine::log::Error("Autosave: no character in the scene");
    return;
  }
  if (character->AutoSavePath().empty()) {
    off_ = true;
    engine::log::Info("Autosave: off, the app has no data folder");
    return;
  }
  // One window at a time writes a data folder's autosave: two would overwrite each other's
  // work, the last to quit winning. The lock goes with the process, however it ends.
  const std::filesystem::path folder =
      std::filesystem::path(character->AutoSavePath()).parent_path();
  (void)platform::EnsureDir(folder);
  lock_ = std::make_unique<platform::FileLock>(folder / kLockFile);
  switch (lock_->outcome()) {
    case platform::FileLock::Outcome::Held:
      break;
    case platform::FileLock::Outcome::Busy:
      off_ = true;
      // The autoload may still read the file; nothing of it is moved or written.
      character->LeaveAutoSaveFileAlone("another window is editing");
      engine::log::Error("Autosave: off, another window holds {}",
                         engine::log::Escaped(folder.string()));
      scene().messages().ShowError(messages::AutoSaveElsewhereError());
      return;
    case platform::FileLock::Outcome::Failed:
      // Without a lock (a folder that cannot be written, a file system without locks) the
      // autosave still tries, and says so if it fails.
      engine::log::Error("Autosave: {}", engine::log::Escaped(lock_->reason()));
      break;
  }
  engine::World& w = world();
  w.timers().Every(w.time().time(), kInterval, kInterval, [this] { AutoSave(); });
  w.AddQuitHandler([this] {
    AutoSave();
    Flush();
  });
}

void AutoSaveController::AutoSave() {
  if (!character || off_) return;
  if (std::optional<engine::Status> last = writer_->TakeResult()) {
    if (!*last) handedRevision_.reset();
    Report(*last);
  }
  const std::uint64_t revision = character->document().revision();
  if (handedRevision_ == revision) return;  // the file has it already, or soon will
  std::vector<std::uint8_t> png;
  const engine::Status s = character->PrepareAutoSave(png);
  if (s.kind() == engine::ErrorKind::Cancelled) return;  // before the autoload: not yet
  if (!s) return Report(s);
  writer_->Write(character->AutoSavePath(), std::move(png));
  handedRevision_ = revision;
}

void AutoSaveController::Flush() {
  writer_->Flush();
  if (std::optional<engine::Status> last = writer_->TakeResult()) {
    if (!*last) handedRevision_.reset();
    Report(*last);
  }
}

void AutoSaveController::Report(const engine::Status& s) {
  if (!s) {
    if (s.message() != lastError_)
      engine::log::Error("Autosave: {}", engine::log::Escaped(s.message()));
    // Told once: every 3 s would bury the editor; again only after it worked in between.
    if (lastError_.empty()) scene().messages().ShowError(messages::CantAutoSaveError(s.message()));
    lastError_ = s.message();
  } else if (!lastError_.empty()) {
    engine::log::Info("Autosave: writing {} again",
                      engine::log::Escaped(character->AutoSavePath()));
    lastError_.clear();
  }
}

}  // namespace app
