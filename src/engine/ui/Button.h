#pragma once
// A clickable widget: raises onClick when pressed and released over it while interactable,
// tints its target graphic by state (normal, highlighted under the pointer, pressed,
// disabled), and may carry a tooltip that the EventSystem shows after the pointer rests on it.
// Put it on an object with a Graphic that takes hits (usually an Image); that Graphic is the
// target unless another is set.
//
// Copies (World::Instantiate) keep the settings and the tooltip; the target graphic maps to
// the copy's own when it was inside the template; onClick listeners and the hover and press
// state are not copied.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LocalRef.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// Tints multiplied into the target graphic's colour, per state.
struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component, public PointerHandler, public PreDrawHandler {
  VX_COPYABLE_COMPONENT(Button)
 public:
  Button() = default;

  UiEvent<> onClick;
  bool interactable = true;
  ColorBlock colors;
  // Shown after the pointer rests on the button; empty for none. '\n' breaks lines.
  std::string tooltip;

  // The graphic tinted by state: the one set, else the first Graphic on this object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }

  bool isHovered() const { return hovered_; }
  bool isPressed() const { return pressed_; }
  // Raises onClick as a click would, if interactable and active.
  void Press();

  void OnPointerEnter(const PointerEventData&) override;
  void OnPointerExit(const PointerEventData&) override;
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;
  void OnPreDraw() override { ApplyTint(); }

 protected:
  Button(const Button& other);

 private:
  void ApplyTint();

  LocalRef<Graphic> target_;
  bool hovered_ = false, pressed_ = false;
};

}  // namespace engine::ui
