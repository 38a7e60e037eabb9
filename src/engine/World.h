#pragma once
// The scene: owns every GameObject and runs the frame. The frame order, in one place:
//   1. the back end polls input and the runner advances the clock (before Frame());
//   2. pending starts run (in frame order of their kinds, then creation order), repeated until
//      no start switched on anything new;
//   3. the interface event system handles the pointer (hover, press, click handlers);
//   4. per-frame work (OnUpdate), in frame order of component kinds, then creation order;
//   5. tasks resume;
//   6. timers fire;
//   7. late per-frame work (OnLateUpdate), in the same order;
//   8. the GUI pass (OnGui);
//   9. the runner draws, and presents, only when the picture changed (see Runner.h).
// When the loop ends, however it ends (a quit, the window closed, a quit signal, the frame
// limit), the runner runs the quit handlers once, before the process goes on to exit.
// Frame order per component kind is set with SetFrameOrder before the scene is built (lower
// runs earlier; default 0).
#include <algorithm>
#include <functional>
#include <glm/vec2.hpp>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/ui/DrawList.h"

namespace engine {

class Camera;
class Physics;
class MeshRenderer;

// Size of the window the scene is shown in, in window pixels, and its pixels-per-point.
struct Screen {
  glm::ivec2 size{960, 720};
  float dpiScale = 1.0f;
};

// The interface system plugs in here: its pointer handling is step 3 of the frame, and the
// runner asks it for the draw list in step 9.
class UiSystem {
 public:
  virtual ~UiSystem() = default;
  virtual void ProcessInput(World& world) = 0;
  virtual void BuildDrawList(World& world, ui::DrawList& out) = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Deep copy of `original` (components that can be copied, and children) under `parent`.
  // After the scene has loaded the copies are created at once, when the whole copy exists; they
  // start on the next pass.
  GameObject& Instantiate(const GameObject& original, GameObject* parent);
  // Ends scene loading: every component made so far is created, in creation order.
  void FinishLoading();
  bool loaded() const { return loaded_; }

  // One frame of logic, steps 2 to 8 above.
  void Frame();

  void SetFrameOrder(std::type_index kind, int order) { frameOrder_[kind] = order; }
  template <class T>
  void SetFrameOrder(int order) {
    SetFrameOrder(std::type_index(typeid(T)), order);
  }

  Time& time() { return time_; }
  Timers& timers() { return timers_; }
  TaskScheduler& tasks() { return tasks_; }
  Input& input() { return input_; }
  Physics& physics() { return *physics_; }
  Screen& screen() { return screen_; }

  // The camera that draws the scene: the first enabled, active camera.
  Camera* mainCamera() const;
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }

  void SetUiSystem(UiSystem* system) { ui_ = system; }
  UiSystem* uiSystem() const { return ui_; }

  // Clipboard, provided by the back end (empty headless unless a test sets it).
  std::function<std::string()> getClipboard;
  std::function<void(const std::string&)> setClipboard;

  // Wake-ups for the frame loop, which sleeps in the event wait while nothing is live (see
  // Runner.h). Something that will change the picture at a known time with no input to wake
  // the loop (a tooltip's delay, a caret's blink) asks for a frame at that time, in clock
  // seconds; RequestFrame asks for the next frame at the loop's pace. A request lasts for the
  // frame it was made in (the GUI pass and drawing included): ask again while it still holds.
  void RequestFrame() { RequestFrameAt(-std::numeric_limits<float>::infinity()); }
  void RequestFrameAt(float time) { requestedFrame_ = std::min(requestedFrame_, time); }
  // The earliest frame asked for since this frame began; +infinity when none.
  float requestedFrameTime() const { return requestedFrame_; }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Last work of the run (the editor's final autosave), in the order added. RunQuitHandlers
  // runs them once; later calls do nothing.
  void AddQuitHandler(std::function<void()> handler) {
    quitHandlers_.push_back(std::move(handler));
  }
  void RunQuitHandlers();

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Every component ever registered, in registration order (none is ever removed).
  const std::vector<Component*>& components() const { return all_; }
  std::vector<GameObject*> roots() const;
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& go : objects_) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
  }

  // Bumped when any object's activity or any component's enabled flag changes.
  std::uint64_t activityVersion() const { return activityVersion_; }
  // Bumped when a transform changes that moves a collider or a mesh renderer (camera moves do
  // not count, so hit-test trees and vertex buffers survive orbiting).
  std::uint64_t geometryVersion() const { return geometryVersion_; }
  // Bumped when any object moves to another parent (whether or not its activity changed).
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  // --- For GameObject, Transform and the engine's own components ---
  void Register(Component& c);
  void NoteActivityChanged() {
    ++activityVersion_;
    startsDirty_ = true;
  }
  void NoteGeometryChanged() { ++geometryVersion_; }
  void NoteHierarchyChanged() { ++hierarchyVersion_; }
  void AddMeshRenderer(MeshRenderer* r) { meshRenderers_.push_back(r); }
  void AddCamera(Camera* c) { cameras_.push_back(c); }

 private:
  static bool ByOrder(const Component* a, const Component* b);
  void RunStarts();
  void RunPass(std::vector<Component*>& list, bool& sorted, Component::Pass pass);
  // Gives back a list's room once it holds far fewer than it once did.
  static void ReleaseSpare(std::vector<Component*>& list);
  GameObject& CopyTree(const GameObject& original, GameObject* parent);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> all_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> update_, late_, gui_;
  bool updateSorted_ = true, lateSorted_ = true, guiSorted_ = true;
  bool startsDirty_ = true;
  bool loaded_ = false;
  bool quitRequested_ = false;
  bool quitHandlersRun_ = false;
  std::vector<std::function<void()>> quitHandlers_;
  int copying_ = 0;  // Instantiate calls under way
  std::uint64_t sequence_ = 0;
  std::uint64_t activityVersion_ = 0, geometryVersion_ = 0, hierarchyVersion_ = 0;
  std::unordered_map<std::type_index, int> frameOrder_;
  Time time_;
  Timers timers_;
  TaskScheduler tasks_;
  Input input_;
  Screen screen_;
  std::unique_ptr<Physics> physics_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Camera*> cameras_;
  UiSystem* ui_ = nullptr;
  float requestedFrame_ = std::numeric_limits<float>::infinity();
};

}  // namespace engine
