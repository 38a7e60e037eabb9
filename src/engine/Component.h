#pragma once
// Base of everything that hangs on a GameObject. The World drives the lifecycle through the
// public non-virtual methods; subclasses override the protected On* hooks:
//   OnCreate    when the scene loads (or at once for objects made later), active or not;
//   OnStart     the first time the object is active in the hierarchy and the component is
//               enabled, before its first OnUpdate;
//   OnUpdate / OnLateUpdate / OnGui   every frame while enabled and active.
// A component that does not override a per-frame hook is dropped from that pass after its
// first call, so thousands of passive components (cells, colliders) cost nothing per frame.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;
class World;

class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool created() const { return created_; }
  bool started() const { return started_; }

  // A copy for GameObject templates (World::Instantiate). Components that can be copied say
  // so with VX_COPYABLE_COMPONENT; the default refuses.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  // Lifecycle entry points, called by the World only.
  void Create();
  void Start();
  void Update();
  void LateUpdate();
  void Gui();

  // Which per-frame hooks this component still wants (bits of Pass).
  enum Pass : std::uint8_t { kUpdatePass = 1, kLateUpdatePass = 2, kGuiPass = 4 };
  bool Wants(Pass pass) const { return (wants_ & pass) != 0; }

 protected:
  Component() = default;
  // Copies settings only; the copy belongs to no object until it is attached.
  Component(const Component& other) : enabled_(other.enabled_) {}

  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { wants_ &= ~kUpdatePass; }
  virtual void OnLateUpdate() { wants_ &= ~kLateUpdatePass; }
  virtual void OnGui() { wants_ &= ~kGuiPass; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  std::uint8_t wants_ = kUpdatePass | kLateUpdatePass | kGuiPass;
  std::uint64_t sequence_ = 0;  // creation order, ties within one frame-order slot
  int order_ = 0;               // frame order of its kind (World::SetFrameOrder)
};

}  // namespace engine

// Declares Clone() for a component that GameObject templates may copy.
#define VX_COPYABLE_COMPONENT(T)                                \
 public:                                                        \
  std::unique_ptr<::engine::Component> Clone() const override { \
    return std::unique_ptr<::engine::Component>(new T(*this));  \
  }
