#pragma once
// The one painting colour: the value the painting inks read at every cell and the dropper
// sets, and its change notice. Owned by the scene root (Scene::colors()), so tools and model
// code reach it without knowing of any screen; the colour screens are views of it (the
// toolbar's colour button, the picker screen). Starts on "3B99D8".
#include "engine/Color.h"
#include "engine/ui/UiEvent.h"

namespace app {

using engine::Color;

// Where a new colour came from, so that each view can tell whether to follow it.
enum class ColorOrigin {
  // Set by code that keeps the picker screen as it is (the picker's own OK, a direct set):
  // the toolbar's button follows, the picker screen does not.
  Direct,
  // Chosen outside the picker screen (the palette, the dropper, the start): every view
  // follows, the picker screen included, so it opens on that colour next time.
  Picked,
};

class ColorSelection {
 public:
  // The built-in start colour, 3B99D8 (each byte / 255).
  static constexpr Color kStart{0x3B / 255.0f, 0x99 / 255.0f, 0xD8 / 255.0f, 1.0f};

  const Color& current() const { return current_; }
  // Stores the colour as it is (a transparent one included) and tells every listener, even
  // when the value did not change (a held dropper tells each frame, as its views expect).
  void Set(const Color& color, ColorOrigin origin = ColorOrigin::Direct);

  // Raised after every Set with the new colour. Listeners live as long as the scene root
  // (the editor's views); they are run in the order they were added.
  engine::ui::UiEvent<const Color&, ColorOrigin> changed;

 private:
  Color current_ = kStart;
};

}  // namespace app
