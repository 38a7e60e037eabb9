/*
 * Turns the pointer and button state of a frame into handler callbacks, focus changes and tooltip
 * timing, and in a separate pass emits the draw commands. Casting and drawing go through the same
 * walker_, so hits follow the drawing order. hovered_, pressed_ and focused_ carry over between
 * frames and are updated before the callbacks they cause, so a listener that asks sees the new
 * state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace engine::ui {

namespace {

PointerHandler* AsHandler(Component* c) { return dynamic_cast<PointerHandler*>(c); }

// Collects hit candidates in draw order.
template <class Candidate>
struct CastVisitor {
  std::vector<Candidate>& out;
  bool Enter(const UiNode& n) {
    for (Graphic* g : n.parts->graphics) {
      if (!g->enabled() || !g->acceptsHits()) continue;
      out.push_back({{n.object, g, n.screenRect, n.canvas->sortOrder}, n.clipped, n.clip});
    }
    return true;
  }
  void Leave(const UiNode&) {}
};

struct DrawVisitor {
  DrawList& out;
  bool Enter(const UiNode& n) {
    if (n.masked) {
      // Returning false also skips Leave, so this must come before the PushClip or the clip would
      // never be popped.
      if (n.clip.width <= 0 || n.clip.height <= 0) return false;  // nothing can show
      out.emplace_back(PushClip{n.clip});
    }
    // Runs before this object's graphics are appended, so a tint set by a Button here is in this
    // frame's commands.
    for (auto [c, h] : n.parts->preDraw)
      if (c->enabled()) h->OnPreDraw();
    for (Graphic* g : n.parts->graphics)
      if (g->enabled()) g->AppendDraw(n.screenRect, n.scale, out);
    return true;
  }
  void Leave(const UiNode& n) {
    if (n.masked) out.emplace_back(PopClip{});
  }
};

}  // namespace

EventSystem* EventSystem::Of(World& world) { return dynamic_cast<EventSystem*>(world.uiSystem()); }

void EventSystem::RaycastAll(glm::vec2 p, std::vector<RaycastResult>& out) {
  out.clear();
  // Several users ask in a frame (the pointer's events, the tools): the store is reused.
  std::vector<HitCandidate>& candidates = candidates_;
  candidates.clear();
  CastVisitor<HitCandidate> visitor{candidates};
  walker_.Walk(world_, visitor);
  // Candidates are in draw order, so walking them backwards meets the top-most first, and a Stop
  // graphic ends the search before anything below it.
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    if (!it->result.screenRect.Contains(p.x, p.y)) continue;
    if (it->clipped && !it->clip.Contains(p.x, p.y)) continue;
    out.push_back(it->result);
    if (it->result.graphic->mouseFilter == MouseFilter::Stop) break;
  }
}

bool EventSystem::IsPointerOverUi() {
  std::vector<RaycastResult> hits;
  RaycastAll(world_.input().pointerPosition(), hits);
  return !hits.empty();
}

Component* EventSystem::HandlerOn(GameObject* object) {
  // Climbing the parents lets a hit on a label reach the button that holds it.
  for (GameObject* go = object; go;) {
    for (const auto& c : go->components())
      if (c->enabled() && AsHandler(c.get())) return c.get();
    const Transform* parent = go->transform().parent();
    go = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

Component* EventSystem::HandlerUnder(const std::vector<RaycastResult>& hits) const {
  // A hit with no handler on itself or its ancestors does not end the search; the next hit below
  // gets its turn.
  for (const RaycastResult& hit : hits)
    if (Component* h = HandlerOn(hit.gameObject)) return h;
  return nullptr;
}

void EventSystem::SetFocus(InputField* field) {
  if (field == focused_) return;
  InputField* old = focused_;
  // Stored before OnBlur, so a nested SetFocus compares against the new field and the check below
  // can see that it ran.
  focused_ = field;
  if (old) old->OnBlur();
  // A blur listener may have moved the focus itself; its choice stands.
  if (focused_ == field && field) field->OnFocus();
}

void EventSystem::Press(Component* target, PointerEventData& data) {
  pressed_ = target;
  pressPosition_ = data.position;
  dragging_ = false;
  data.pressPosition = data.position;
  data.pressObject = target ? &target->gameObject() : nullptr;
  data.dragging = false;
  auto* field = dynamic_cast<InputField*>(target);
  // Pressing the field that already has the focus changes nothing, as SetFocus returns early, so
  // it gets no blur.
  SetFocus(field && field->interactable ? field : nullptr);
  if (pressed_ && pressed_->IsActiveAndEnabled()) AsHandler(pressed_)->OnPointerDown(data);
}

void EventSystem::Release(Component* target, PointerEventData& data) {
  Component* was = pressed_;
  // A release with no press on a handler before it has nobody to tell.
  if (!was) return;
  pressed_ = nullptr;
  dragging_ = false;
  // Always told, even if switched off meanwhile, so it can drop its pressed look.
  AsHandler(was)->OnPointerUp(data);
  if (was == target && was->IsActiveAndEnabled()) AsHandler(was)->OnPointerClick(data);
}

void EventSystem::ProcessInput(World& world) {
  if (&world != &world_) {
    log::Error("EventSystem: asked to run a world it was not made for");
    return;
  }
  Input& in = world.input();
  const glm::vec2 p = in.pointerPosition();
  // The first call has no earlier position, so it reports no movement instead of a jump from the
  // origin.
  const glm::vec2 delta = pointerSeen_ ? p - lastPointer_ : glm::vec2(0.0f);
  pointerSeen_ = true;
  lastPointer_ = p;
  const bool moved = delta != glm::vec2(0.0f);

  // 1. What is under the pointer.
  RaycastAll(p, hits_);
  Component* target = HandlerUnder(hits_);
  PointerEventData data;
  data.position = p;
  data.delta = delta;
  data.hitObject = hits_.empty() ? nullptr : hits_.front().gameObject;
  data.pressPosition = pressPosition_;
  data.pressObject = pressed_ ? &pressed_->gameObject() : nullptr;
  data.dragging = dragging_;

  // 2. Hover.
  if (target != hovered_) {
    Component* old = hovered_;
    hovered_ = target;
    if (old) AsHandler(old)->OnPointerExit(data);
    if (target) AsHandler(target)->OnPointerEnter(data);
  }

  // 3 to 5. A press and a release can both fall in one frame; the held state tells their order.
  const bool down = in.GetMouseButtonDown(), up = in.GetMouseButtonUp();
  // Both edges with the button held mean the old press ended first, so it is released before Press
  // overwrites pressed_. Both edges with the button up mean a whole click in one frame: Press runs
  // here and Release further down.
  if (up && down && in.GetMouseButton()) Release(target, data);  // up, then down again
  if (down) Press(target, data);
  // Movement in the frame of the press itself does not count as a drag.
  if (pressed_ && in.GetMouseButton() && !down && moved) {
    dragging_ = data.dragging = true;
    AsHandler(pressed_)->OnDrag(data);
  }
  if (up && !in.GetMouseButton()) Release(target, data);

  // 6. Keyboard.
  if (InputField* field = focused_) {
    // A field that was switched off is not given the keyboard at all and loses the focus below.
    const bool keep = field->IsActiveAndEnabled() && field->ProcessKeyboard();
    if (!keep && focused_ == field) SetFocus(nullptr);  // unless a listener moved the focus
  }

  // 7. Tooltip.
  Tooltip::Frame tf;
  tf.hovered = dynamic_cast<Button*>(hovered_);
  tf.pointer = p;
  tf.moved = moved;
  // down is included because a press and release within one frame leave the button no longer held.
  tf.pressed = down || in.GetMouseButton();
  tf.touch = in.touchCount() > 0;
  tf.now = world.time().time();
  tooltip_.Update(tf);
  // The hint shows after a rest with no input to wake the frame loop: it asks for that frame.
  if (const std::optional<float> at = tooltip_.showTime()) world.RequestFrameAt(*at);
}

void EventSystem::BuildDrawList(World& world, DrawList& out) {
  if (&world != &world_) return;
  DrawVisitor visitor{out};
  walker_.Walk(world, visitor);
  const glm::ivec2 size = world.screen().size;
  tooltip_.AppendDraw(glm::vec2(size), out);
}

}  // namespace engine::ui
