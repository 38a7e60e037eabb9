#pragma once
// Drives the autosave: first 3 seconds after this controller starts, then every 3 seconds for
// as long as the app runs (a repeating engine timer), and once more as the run ends, however it
// ends (Escape, Back, the window closed, SIGTERM or SIGINT, the frame limit: the world's quit
// handler), so that the last seconds of painting are not lost. Each run rebuilds and encodes
// the skin on the main thread (Character::PrepareAutoSave) and hands the bytes to its writer
// thread; the quit's run waits until the file is on disk. A failing autosave is logged once,
// again when its reason changes, and once when it works again; the user is never shown
// anything. Built by BuildFileControllers.
#include <memory>
#include <string>

#include "app/core/SceneElement.h"
#include "engine/Status.h"

namespace app {

class AutoSaveWriter;
class Character;

class AutoSaveController : public SceneElement {
 public:
  static constexpr float kInterval = 3.0f;  // seconds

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
  std::unique_ptr<AutoSaveWriter> writer_;
};

}  // namespace app
