#pragma once
// The colour options screen that the toolbar's colour button opens: a choice between the
// palette screen and the picker screen, or back to the editor, and a row of swatches of the
// recent colours (Scene::recentColors(), most recent first; one per colour, the rest hidden)
// that pick their colour in one tap.
#include <array>

#include "app/core/RecentColors.h"
#include "app/core/SceneElement.h"

namespace engine::ui {
class Image;
}

namespace app {

class ColorOptionCanvas : public SceneElement {
 public:
  // Click sound; hides this screen and shows the palette screen.
  void ClickButtonGrid();
  // Click sound; hides this screen and shows the picker screen directly (it already holds
  // the current colour, so nothing is synced).
  void ClickButtonGradient();
  // Click sound; hides this screen.
  void ClickButtonCancel();
  // Makes the recent colour `index` the painting colour, as a palette cell does (the picker
  // screen follows; no click sound), and hides this screen. Nothing for an index past the list.
  void ClickRecentColor(std::size_t index);

  // The swatches recentColor0.., set by the scene data; shown for the colours there are.
  std::array<engine::ui::Image*, RecentColors::kCount> recentColors{};

 protected:
  void OnStart() override;

 private:
  void ShowRecentColors();
};

}  // namespace app
