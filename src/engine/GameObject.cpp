/*
 * Keeps each object's cached activeInHierarchy_ in step with its own flag and its ancestors', and
 * gives components their owner and run-once lifecycle steps. SetActive and OnParentChanged both
 * pass the parent's state to RefreshActiveInHierarchy, which carries a change down the tree and
 * notifies the World.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::Error("SetLayer: layer {} of '{}' is outside 0..31", layer, name_);
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_.parent();
  RefreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::OnParentChanged() {
  if (world_) world_->NoteHierarchyChanged();
  Transform* p = transform_.parent();
  RefreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Children depend on this object only through this flag, so an unchanged result ends the walk;
  // under an inactive parent, toggling activeSelf_ stops here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (world_) world_->NoteActivityChanged();
  for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy(now);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // Set before Register, since the component's world() and transform() go through owner_.
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  if (world_) world_->Register(*raw);
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_ && owner_->worldIfAny()) owner_->world().NoteActivityChanged();
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::Create() {
  if (created_) return;
  // Set before the hook runs, so a nested Create from inside OnCreate returns at once; Start does
  // the same.
  created_ = true;
  OnCreate();
}
void Component::Start() {
  if (started_) return;
  started_ = true;
  OnStart();
}
void Component::Update() { OnUpdate(); }
void Component::LateUpdate() { OnLateUpdate(); }
void Component::Gui() { OnGui(); }

}  // namespace engine
