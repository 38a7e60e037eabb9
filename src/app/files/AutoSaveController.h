#pragma once
// Drives the autosave: first 3 seconds after this controller starts, then every 3 seconds for
// as long as the app runs (a repeating engine timer), and once more as the run ends, however it
// ends (Escape, Back, the window closed, SIGTERM or SIGINT, the frame limit: the world's quit
// handler), so that the last seconds of painting are not lost. A run writes only when the skin
// document changed since the last write handed over (its revision), or when that write failed;
// the first run of the app always writes. It encodes the skin on the main thread
// (Character::PrepareAutoSave) and hands the bytes to its writer thread; the quit's run waits
// until the file is on disk. A failing autosave is logged once,
// again when its reason changes, and once when it works again; the user is told with the
// "Attention" dialog at the first failure, and again only after a save worked in between.
//
// At start it locks the data folder (kLockFile, an advisory lock held while the app runs):
// a second window on the same folder says so in the dialog and never autosaves, so neither
// overwrites the other's work. Built by BuildFileControllers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/core/SceneElement.h"
#include "engine/Status.h"

namespace platform {
class FileLock;
}

namespace app {

class AutoSaveWriter;
class Character;

class AutoSaveController : public SceneElement {
 public:
  static constexpr float kInterval = 3.0f;                   // seconds
  static constexpr const char* kLockFile = "autosave.lock";  // in the data folder

  AutoSaveController();
  ~AutoSaveController() override;

  // One autosave; its file is written off the main thread.
  void AutoSave();
  // Waits until the autosaves handed over are on disk (and logs how the last one went).
  void Flush();

 protected:
  void OnStart() override;

 private:
  void Report(const engine::Status& s);

  Character* character = nullptr;
  bool off_ = false;       // no data folder (tests): nothing to write to
  std::string lastError_;  // the failure last logged; empty while the autosave works
  // The document's revision in the last write handed to the writer; none before the first
  // write, and none again after a write failed, so that the next run tries again.
  std::optional<std::uint64_t> handedRevision_;
  std::unique_ptr<AutoSaveWriter> writer_;
  std::unique_ptr<platform::FileLock> lock_;  // the data folder's, from start to the end
};

}  // namespace app
