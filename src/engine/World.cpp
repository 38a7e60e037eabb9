#include "engine/World.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Physics.h"

namespace engine {

bool World::ByOrder(const Component* a, const Component* b) {
  return a->order_ < b->order_ || (a->order_ == b->order_ && a->sequence_ < b->sequence_);
}

World::World() : physics_(std::make_unique<Physics>(*this)) {}
World::~World() = default;

void World::RunQuitHandlers() {
  if (quitHandlersRun_) return;
  quitHandlersRun_ = true;
  // A handler that adds another gets it run too; each is copied out, as the list may grow.
  for (std::size_t k = 0; k < quitHandlers_.size(); ++k) {
    const std::function<void()> handler = quitHandlers_[k];
    handler();
  }
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  GameObject& go = *objects_.back();
  if (parent) go.transform().SetParent(&parent->transform());
  return go;
}

void World::Register(Component& c) {
  c.sequence_ = sequence_++;
  auto it = frameOrder_.find(std::type_index(typeid(c)));
  c.order_ = it == frameOrder_.end() ? 0 : it->second;
  all_.push_back(&c);
  pendingStart_.push_back(&c);
  startsDirty_ = true;
  // A copy being made waits until its whole tree exists (see Instantiate).
  if (loaded_ && copying_ == 0) c.Create();
}

void World::FinishLoading() {
  if (loaded_) return;
  loaded_ = true;
  // Creation may add components (templates copied at creation); index, not iterators.
  for (std::size_t i = 0; i < all_.size(); ++i) all_[i]->Create();
}

GameObject& World::CopyTree(const GameObject& original, GameObject* parent) {
  GameObject& copy = CreateObject(original.name(), parent);
  copy.SetTag(original.tag());
  copy.SetLayer(original.layer());
  copy.SetActive(original.activeSelf());
  copy.transform().SetLocalPosition(original.transform().localPosition());
  copy.transform().SetLocalRotation(original.transform().localRotation());
  copy.transform().SetLocalScale(original.transform().localScale());
  for (auto& c : original.components()) {
    if (auto clone = c->Clone()) {
      clone->owner_ = nullptr;
      clone->created_ = clone->started_ = false;
      copy.Attach(std::move(clone));
    } else {
      const Component& uncopyable = *c;  // a named object: typeid(*c) warns on clang
      log::Error("Instantiate: component {} of '{}' cannot be copied", typeid(uncopyable).name(),
                 original.name());
    }
  }
  for (Transform* child : original.transform().children()) CopyTree(child->gameObject(), &copy);
  return copy;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
  // Components are created only once the whole copy exists, so that their OnCreate sees the
  // same object and children as the template's did at load (a renderer finding its filter
  // however the components were ordered, a part counting its cells).
  const std::size_t first = all_.size();
  ++copying_;
  GameObject& copy = CopyTree(original, parent);
  --copying_;
  if (loaded_ && copying_ == 0)
    for (std::size_t i = first; i < all_.size(); ++i) all_[i]->Create();
  return copy;
}

void World::RunStarts() {
  while (startsDirty_) {
    startsDirty_ = false;
    std::stable_sort(pendingStart_.begin(), pendingStart_.end(), ByOrder);
    std::vector<Component*> pending = pendingStart_;
    for (Component* c : pending) {
      if (c->started_ || !c->created_ || !c->IsActiveAndEnabled()) continue;
      c->Start();
      update_.push_back(c);
      late_.push_back(c);
      gui_.push_back(c);
      updateSorted_ = lateSorted_ = guiSorted_ = false;
    }
    std::erase_if(pendingStart_, [](const Component* c) { return c->started_; });
  }
  // The scene's build queues every component at once; what stays queued later is a handful.
  ReleaseSpare(pendingStart_);
}

void World::ReleaseSpare(std::vector<Component*>& list) {
  constexpr std::size_t kSmall = 256;
  if (list.capacity() > kSmall && list.capacity() > 4 * list.size()) list.shrink_to_fit();
}

void World::RunPass(std::vector<Component*>& list, bool& sorted, Component::Pass pass) {
  if (!sorted) {
    std::stable_sort(list.begin(), list.end(), ByOrder);
    sorted = true;
  }
  bool prune = false;
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->IsActiveAndEnabled()) continue;
    if (pass == Component::kUpdatePass)
      c->Update();
    else if (pass == Component::kLateUpdatePass)
      c->LateUpdate();
    else
      c->Gui();
    prune |= !c->Wants(pass);
  }
  if (prune) {
    std::erase_if(list, [pass](const Component* c) { return !c->Wants(pass); });
    // Every component starts in every pass, and most leave each after their first call.
    ReleaseSpare(list);
  }
}

void World::Frame() {
  if (!loaded_) FinishLoading();
  requestedFrame_ = std::numeric_limits<float>::infinity();
  RunStarts();
  if (ui_) ui_->ProcessInput(*this);
  RunPass(update_, updateSorted_, Component::kUpdatePass);
  tasks_.ResumeAll();
  timers_.Fire(time_.time());
  RunPass(late_, lateSorted_, Component::kLateUpdatePass);
  RunPass(gui_, guiSorted_, Component::kGuiPass);
}

Camera* World::mainCamera() const {
  for (Camera* c : cameras_)
    if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (!go->transform().parent()) out.push_back(go.get());
  return out;
}

GameObject* World::Find(std::string_view name) const {
  for (auto& go : objects_)
    if (go->name() == name) return go.get();
  return nullptr;
}

}  // namespace engine
