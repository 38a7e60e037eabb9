#include "app/files/AutoSaveController.h"

#include <vector>

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/files/AutoSaveWriter.h"
#include "app/model/Character.h"
#include "engine/Log.h"
#include "engine/World.h"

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
  engine::World& w = world();
  w.timers().Every(w.time().time(), kInterval, kInterval, [this] { AutoSave(); });
  w.AddQuitHandler([this] {
    AutoSave();
    Flush();
  });
}

void AutoSaveController::AutoSave() {
  if (!character || off_) return;
  if (std::optional<engine::Status> last = writer_->TakeResult()) Report(*last);
  std::vector<std::uint8_t> png;
  const engine::Status s = character->PrepareAutoSave(png);
  if (s.kind() == engine::ErrorKind::Cancelled) return;  // before the autoload: not yet
  if (!s) return Report(s);
  writer_->Write(character->AutoSavePath(), std::move(png));
}

void AutoSaveController::Flush() {
  writer_->Flush();
  if (std::optional<engine::Status> last = writer_->TakeResult()) Report(*last);
}

void AutoSaveController::Report(const engine::Status& s) {
  if (!s) {
    if (s.message() != lastError_)
      engine::log::Error("Autosave: {}", engine::log::Escaped(s.message()));
    lastError_ = s.message();
  } else if (!lastError_.empty()) {
    engine::log::Info("Autosave: writing {} again",
                      engine::log::Escaped(character->AutoSavePath()));
    lastError_.clear();
  }
}

}  // namespace app
