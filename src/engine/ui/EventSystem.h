#pragma once
// The interface's event system and draw-list builder: the World's UiSystem. main (or a test)
// makes one per World, which must outlive it, and installs it with world.SetUiSystem(&es);
// widgets reach it with EventSystem::Of(world).
//
// ProcessInput, step 3 of the World's frame:
//   1. cast the pointer (RaycastAll) and find the handler under it (see PointerHandler.h);
//   2. hover: OnPointerExit to the old handler, OnPointerEnter to the new one;
//   3. press (button down): the handler becomes the press target and gets OnPointerDown; a
//      press on an interactable InputField focuses it, any other press takes focus away;
//   4. drag: OnDrag to the press target while the button is held and the pointer moves;
//   5. release: OnPointerUp to the press target, then OnPointerClick if the release is over it;
//   6. keyboard to the focused field (it loses focus on Return or Escape, or when it or its
//      object is switched off);
//   7. the tooltip of the hovered button.
// Touch screens arrive as the pointer (the back end maps the first finger onto it).
// BuildDrawList, step 9: canvases in sortOrder, depth-first over active objects: a PushClip at
// each RectMask2D, each PreDrawHandler's OnPreDraw, then each enabled Graphic's commands
// (fully transparent ones emit nothing), PopClip after the mask's subtree; the tooltip last.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Tooltip.h"

namespace engine::ui {

class InputField;

// One graphic under a cast point.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Rect screenRect;    // window pixels
  int sortOrder = 0;  // of its root canvas
};

class EventSystem : public UiSystem {
 public:
  explicit EventSystem(World& world) : world_(world) {}
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The world's UiSystem when it is an EventSystem, else null.
  static EventSystem* Of(World& world);

  void ProcessInput(World& world) override;
  void BuildDrawList(World& world, DrawList& out) override;

  // Every graphic at `screenPoint` (window pixels) that takes hits (active in the hierarchy,
  // enabled, raycastTarget, filter not Ignore, inside every mask above it), top-most first,
  // ending with the first Stop graphic. Empty means the point is not over the interface.
  void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out);
  bool IsPointerOverUi();  // at the input's pointer

  InputField* focusedField() const { return focused_; }
  // True while a field takes the keyboard (the app skips its key shortcuts then).
  bool isTextInputActive() const { return focused_ != nullptr; }
  // Moves the keyboard focus (null: none); the old field gets OnBlur, the new one OnFocus.
  void SetFocus(InputField* field);

  // The handler components under the pointer and being pressed, or null.
  Component* hovered() const { return hovered_; }
  Component* pressTarget() const { return pressed_; }

  Tooltip& tooltip() { return tooltip_; }
  bool tooltipVisible() const { return tooltip_.visible(); }
  std::string tooltipText() const { return tooltip_.text(); }

 private:
  // The nearest enabled PointerHandler on `object` or its ancestors, as a component.
  static Component* HandlerOn(GameObject* object);
  Component* HandlerUnder(const std::vector<RaycastResult>& hits) const;
  void Press(Component* target, PointerEventData& data);
  void Release(Component* target, PointerEventData& data);

  // A graphic that takes hits, in draw order, with the clip it is under.
  struct HitCandidate {
    RaycastResult result;
    bool clipped;
    Rect clip;
  };

  World& world_;
  CanvasWalker walker_;
  std::vector<RaycastResult> hits_;
  std::vector<HitCandidate> candidates_;  // RaycastAll's, kept for its next call
  Component* hovered_ = nullptr;
  Component* pressed_ = nullptr;
  InputField* focused_ = nullptr;
  glm::vec2 lastPointer_{0.0f};
  glm::vec2 pressPosition_{0.0f};
  bool pointerSeen_ = false, dragging_ = false;
  Tooltip tooltip_;
};

}  // namespace engine::ui
