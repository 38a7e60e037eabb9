#include "engine/ui/CanvasWalker.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

const UiParts& PartsOf(const GameObject& go) {
  GameObject::DerivedCache& cache = go.uiCache();
  if (cache.componentCount != go.components().size() || !cache.data) {
    auto parts = std::make_shared<UiParts>();
    for (const auto& c : go.components()) {
      Component* raw = c.get();
      if (auto* rt = dynamic_cast<RectTransform*>(raw); rt && !parts->rect) parts->rect = rt;
      if (auto* g = dynamic_cast<GridLayoutGroup*>(raw); g && !parts->grid) parts->grid = g;
      if (auto* m = dynamic_cast<RectMask2D*>(raw); m && !parts->mask) parts->mask = m;
      if (auto* g = dynamic_cast<Graphic*>(raw)) parts->graphics.push_back(g);
      if (auto* h = dynamic_cast<PreDrawHandler*>(raw)) parts->preDraw.emplace_back(raw, h);
    }
    cache.componentCount = go.components().size();
    cache.data = std::move(parts);
  }
  return *static_cast<const UiParts*>(cache.data.get());
}

const std::vector<Canvas*>& CanvasWalker::Canvases(World& world) {
  // Components are only ever added, so only the ones registered since the last call need a
  // look (the model's thousands of cells are looked at once, not every frame).
  const auto& all = world.components();
  bool added = false;
  for (; scanned_ < all.size(); ++scanned_)
    if (auto* canvas = dynamic_cast<Canvas*>(all[scanned_])) {
      all_.push_back(canvas);
      added = true;
    }
  // Which canvases are active roots changes only with a new canvas, an activity or a parent;
  // the interface is walked a few times a frame, so they are looked for again only then. Their
  // order (sortOrder, raised) is a plain field that can change at any time: sorted each walk.
  if (added || activityVersion_ != world.activityVersion() ||
      hierarchyVersion_ != world.hierarchyVersion()) {
    activityVersion_ = world.activityVersion();
    hierarchyVersion_ = world.hierarchyVersion();
    active_.clear();
    for (Canvas* c : all_)
      if (c->IsActiveAndEnabled() && c->isRootCanvas()) active_.push_back(c);
  }
  roots_.assign(active_.begin(), active_.end());  // by creation, for the ties below
  std::stable_sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->raised < b->raised;
  });
  return roots_;
}

}  // namespace engine::ui
