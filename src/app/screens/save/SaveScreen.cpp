// The save screen as scene data: a covering screen carrying SaveCharacterCanvas, hidden at
// start, with a card of two choices (each a row with its name and a line on what it does) and
// Close. Lengths are canvas units, positions y down from the card's top-left unless a Place
// anchor says otherwise. Buttons go by their handler's name without "Click" in the UI map.
#include <glm/vec2.hpp>
#include <iterator>

#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/screens/ScreenWidgets.h"
#include "app/screens/save/SaveCharacterCanvas.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace app {

using namespace widgets;

void BuildSaveScreen(SceneRefs& refs) {
  using S = SaveCharacterCanvas;
  refs.view->saveCharacter = &MakeChoiceScreen<S>(
      refs, "SaveCharacterCanvas", "saveCharacter", "Save skin",
      {
          {"galleryButton", "Save to pictures", "A PNG in your Pictures folder",
           &S::ClickGalleryButton},
          {"renderButton", "Save a picture", "The character as you see it, 1024x1024",
           &S::ClickRenderButton},
          {"shareButton", "Share", "Send the skin to another app", &S::ClickShareButton},
      },
      {"closeButton", "Close", "", &S::ClickCloseButton});
}

}  // namespace app
