/*
 * Reduces the pointer callbacks to two flags, hovered_ and pressed_, and picks the target
 * graphic's tint from them and from interactable. ApplyTint runs after each flag change and again
 * before drawing, so a change that other code makes to interactable or colors shows without a call
 * here.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"

namespace engine::ui {

Button::Button(const Button& other)
    : Component(other),
      onClick(other.onClick),
      interactable(other.interactable),
      colors(other.colors),
      tooltip(other.tooltip),
      target_(LocalRef<Graphic>::CopyFor(other.target_, other.gameObject())) {}

Graphic* Button::targetGraphic() const {
  if (Graphic* g = target_.Get(gameObject())) return g;
  return gameObject().GetComponent<Graphic>();
}

void Button::Press() {
  if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

void Button::ApplyTint() {
  Graphic* g = targetGraphic();
  if (!g) return;
  // The order is the priority: disabled beats both flags, and a held button whose pointer has slid
  // off gets normalColor.
  if (!interactable)
    g->SetTint(colors.disabledColor);
  else if (pressed_ && hovered_)
    g->SetTint(colors.pressedColor);
  else if (hovered_)
    g->SetTint(colors.highlightedColor);
  else
    g->SetTint(colors.normalColor);
}

void Button::OnPointerEnter(const PointerEventData&) {
  hovered_ = true;
  ApplyTint();
}
void Button::OnPointerExit(const PointerEventData&) {
  hovered_ = false;
  ApplyTint();
}
void Button::OnPointerDown(const PointerEventData&) {
  pressed_ = interactable;
  ApplyTint();
}
void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}
void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine::ui
