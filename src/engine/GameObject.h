#pragma once
// A node of the scene: name, tag, layer, its own active flag, a Transform and components.
// Objects are owned by their World and live as long as it does.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Pool.h"
#include "engine/Transform.h"

namespace engine {

class World;

// Layers 0..31; ray casts skip kIgnoreRaycastLayer unless asked for it.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kUiLayer = 5;

class GameObject {
  VX_POOLED(GameObject)

 public:
  GameObject(World* world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  // 0..31; anything else is refused (logged, the layer stays), as masks have 32 bits.
  void SetLayer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  World* worldIfAny() const { return world_; }

  // The object's own flag, whatever its parents are.
  bool activeSelf() const { return activeSelf_; }
  // Own flag and every ancestor's.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Components of type T on this object and all descendants, in hierarchy (depth-first) order,
  // inactive ones included when asked.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive) {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](GameObject& go) {
      for (auto& c : go.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class F>
  void VisitHierarchy(bool includeInactive, F&& f) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(*this);
    for (Transform* child : transform_.children())
      child->gameObject().VisitHierarchy(includeInactive, f);
  }

  void Attach(std::unique_ptr<Component> component);

  // A slot where the interface walk keeps what it derived from this object's components (it
  // rebuilds it when the component count moved; components are only ever added).
  struct DerivedCache {
    std::size_t componentCount = static_cast<std::size_t>(-1);
    std::shared_ptr<void> data;
  };
  DerivedCache& uiCache() const { return uiCache_; }

  // Carries a collider or a mesh renderer: its moves change what casts hit and what is drawn.
  bool hasGeometry() const { return hasGeometry_; }
  void MarkHasGeometry() { hasGeometry_ = true; }

 private:
  friend class Transform;
  friend class World;
  void OnParentChanged();
  void RefreshActiveInHierarchy(bool parentActive);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = kDefaultLayer;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool hasGeometry_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable DerivedCache uiCache_;
};

}  // namespace engine
