#pragma once
// The colour picker screen: an HSV picker control, a swatch, and a one-line hex field. It
// holds its own `currentColor`, which the editor's colour takes only on OK. Colours chosen
// elsewhere (palette, dropper, start-up) reach it through SyncOutsideColor.
#include <string>

#include "app/core/SceneElement.h"
#include "engine/Color.h"

namespace engine::ui {
class Image;
class InputField;
class HsvColorPicker;
}  // namespace engine::ui

namespace app {

using engine::Color;

class ColorPickerNewCanvas : public SceneElement {
 public:
  engine::ui::HsvColorPicker* colorPicker = nullptr;
  Color currentColor{};
  engine::ui::Image* colorImage = nullptr;
  engine::ui::InputField* colorInput = nullptr;
  // Set while the screen writes colorInput itself, so the field's notification is ignored.
  bool ignoreInputFieldChanged = false;

  // Brings the whole screen, the picker control included, to `c`.
  void SyncOutsideColor(const Color& c);
  // The picker control's colour-changed notification: swatch, hex text and currentColor.
  void SetColor(const Color& c);
  // The hex field's value-changed notification: keeps hex digits only, applies six of them.
  void ColorInputChanged(const std::string& text);
  void ClickButtonOk();
  void ClickButtonCancel();

  // Six upper-case hex digits of the colour's 8-bit red, green and blue (clamped, rounded
  // half to even); alpha dropped.
  static std::string ColorToHex(const Color& color);
};

}  // namespace app
