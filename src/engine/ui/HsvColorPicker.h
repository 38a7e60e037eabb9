#pragma once
// An HSV colour-picker control: a saturation/value square painted in the current hue (white
// to the left, black at the bottom) and a vertical hue bar beside it, each with a ring handle
// that the pointer presses and drags. Screens that choose a colour use it (the editor's
// colour picker screen): they bring it to a colour with SetColor then Refresh, and listen to
// onColorChanged, which carries the control's colour on every handle movement and on Refresh.
//
// The control's colour is the one it was last set to or dragged to, alpha included: SetColor
// keeps it as given, so a Refresh reports exactly that colour; a drag replaces red, green and
// blue from the handles and keeps the alpha. For greys and black the hue (and for black the
// saturation) is undefined; the control then keeps the handles where they were, so the
// square does not jump to red.
//
// The square's pixels come from a small generated sprite (kSquareTexels a side) that is made
// again only when the hue changes; the renderer stretches it. The hue bar's sprite is made
// once. Neither needs assets.
//
// Parts (built by Create, laid out by anchors inside the control's rect):
//   "SaturationValue"  Image, the square: the control's rect less the bar and the gap;
//     "Handle"         ring Image at (saturation, 1 - value) of the square;
//   "Hue"              Image, the bar: hueBarWidth wide at the right edge, full height, hue 0
//                      (red) at the top, growing downwards to a full turn at the bottom;
//     "Handle"         ring Image at hue of the bar's height.
// The handles do not take the pointer; presses on the square or the bar reach the control
// (the nearest PointerHandler above the part hit). Not copyable with World::Instantiate.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Image;
class World;
}  // namespace engine

namespace engine::ui {

class Image;
class RectTransform;

// Hue, saturation and value, each 0..1 (hue as a fraction of a full turn, 0 red).
struct Hsv {
  float h = 0, s = 0, v = 0;
};

// Alpha is ignored. Greys give hue 0, black saturation 0.
Hsv RgbToHsv(const Color& c);
// Hue wraps (1 is red again); saturation and value are clamped to 0..1.
Color HsvToRgb(const Hsv& hsv, float alpha = 1.0f);

class HsvColorPicker : public Component, public PointerHandler {
 public:
  static constexpr int kSquareTexels = 128;
  static constexpr int kHueTexels = 256;

  // Builds the control and its parts under `parent`; size and place it with its
  // RectTransform. Lengths are canvas units.
  static HsvColorPicker& Create(World& world, GameObject& parent, std::string name,
                                float hueBarWidth = 28.0f, float gap = 14.0f,
                                float handleSize = 22.0f);

  // Raised with the control's colour on every press and drag of a handle and on Refresh.
  UiEvent<const Color&> onColorChanged;

  const Color& color() const { return color_; }
  const Hsv& hsv() const { return hsv_; }
  // Makes `c` the control's colour and moves the handles to it; raises nothing.
  void SetColor(const Color& c);
  // Redraws the parts for the control's colour and raises onColorChanged with it.
  void Refresh();

  Image* saturationValueArea() const { return square_; }
  Image* hueBar() const { return bar_; }
  RectTransform* saturationValueHandle() const { return squareHandle_; }
  RectTransform* hueHandle() const { return barHandle_; }
  // The sprite of the square, for the hue it was last made for.
  const std::shared_ptr<::engine::Image>& squareSprite() const { return squareSprite_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  enum class Part { None, SaturationValue, Hue };
  Part PartUnder(const GameObject* hit) const;
  // Moves the dragged part's handle to the pointer (window pixels), clamped to the part.
  void DragTo(glm::vec2 windowPoint);
  void UpdateParts();
  void FillSquare(float hue);

  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  Hsv hsv_{0.0f, 0.0f, 1.0f};
  Part dragging_ = Part::None;
  Image* square_ = nullptr;
  Image* bar_ = nullptr;
  RectTransform* squareHandle_ = nullptr;
  RectTransform* barHandle_ = nullptr;
  std::shared_ptr<::engine::Image> squareSprite_;
  float squareHue_ = -1.0f;  // the hue squareSprite_ shows; -1 before the first fill
};

}  // namespace engine::ui
