/*
 * Ties one history step to a scope: the constructor begins it, the destructor commits it on every
 * exit, early returns included.
 */
#include "app/core/HistoryStep.h"

#include "app/core/RootController.h"
#include "app/core/Scene.h"

namespace app {

HistoryStep::HistoryStep(Scene& scene)
    : history_(scene.controller ? scene.controller->steps : nullptr) {
  if (history_) history_->Begin();
}

HistoryStep::~HistoryStep() {
  if (history_) history_->Commit();
}

}  // namespace app
