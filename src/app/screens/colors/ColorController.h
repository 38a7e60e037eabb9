#pragma once
// The colour screens' controller: a view of the painting colour (Scene::colors(), which the
// tools read), it tints the toolbar's colour button at every change and brings the picker
// screen to a colour picked elsewhere; it opens, cancels and confirms the colour picker
// screen. Sets the colour to "3B99D8" at start.
#include <string>
#include <string_view>

#include "app/core/ColorSelection.h"
#include "app/core/SceneElement.h"

namespace app {

using engine::Color;

class ColorController : public SceneElement {
 public:
  // The painting colour (the scene root's).
  const Color& currentColor() const;
  // Sets the colour and tints the toolbar's colour button; leaves the picker screen alone.
  void UpdateCurrentColor(const Color& color);
  void SetColor(const Color& color) { UpdateCurrentColor(color); }
  // Shows the picker screen (no click sound).
  void OpenColorPicker();
  // Click sound, then hides the picker screen; the colour stays.
  void CancelColorPicker();
  // Hides the picker screen, then takes its colour (no click sound).
  void ConfirmColorPicker();

  // Six hexadecimal digits RRGGBB (either case; blanks around each pair allowed) to an
  // opaque colour, each byte / 255.
  static Color HexToColor(const std::string& hex);
  // An HTML colour code "#RRGGBB" (exactly: the hash and six hex digits of either case) to an
  // opaque colour, each byte / 255; false, leaving `out` as it was, for anything else. The
  // palette and the picker's hex field read their codes with it.
  static bool ParseHtmlColor(std::string_view code, Color& out);

 protected:
  void OnStart() override;

 private:
  void OnColorChanged(const Color& color, ColorOrigin origin);
};

}  // namespace app
