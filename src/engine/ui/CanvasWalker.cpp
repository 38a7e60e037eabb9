#include "engine/ui/CanvasWalker.h"

#include <algorithm>

namespace engine::ui {

const std::vector<Canvas*>& CanvasWalker::Canvases(World& world) {
  // Rescanning every object each frame would cost thousands of casts for the model's cells;
  // new objects change the count, and a Canvas added to an existing object bumps the
  // activity version when it is created.
  if (world.objects().size() != objectCount_ || world.activityVersion() != activity_) {
    objectCount_ = world.objects().size();
    activity_ = world.activityVersion();
    all_.clear();
    for (const auto& go : world.objects())
      for (const auto& c : go->components())
        if (auto* canvas = dynamic_cast<Canvas*>(c.get())) all_.push_back(canvas);
  }
  roots_.clear();
  for (Canvas* c : all_)
    if (c->IsActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
  std::stable_sort(roots_.begin(), roots_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return roots_;
}

}  // namespace engine::ui
