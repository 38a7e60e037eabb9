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

namespace {

using engine::World;
namespace ui = engine::ui;
using namespace widgets;

constexpr float kWidth = 380.0f;
constexpr float kInset = 24.0f;
constexpr float kTop = 64.0f;
constexpr float kRowHeight = 52.0f, kRowGap = 8.0f, kButtonHeight = 44.0f;

}  // namespace

void BuildSaveScreen(SceneRefs& refs) {
  World& world = *refs.world;
  struct Choice {
    const char* name;
    const char* label;
    const char* hint;
    void (SaveCharacterCanvas::*handler)();
  };
  using S = SaveCharacterCanvas;
  const Choice choices[] = {
      {"galleryButton", "Save to pictures", "A PNG in your Pictures folder",
       &S::ClickGalleryButton},
      {"shareButton", "Share", "Send the skin to another app", &S::ClickShareButton},
  };
  const float n = static_cast<float>(std::size(choices));
  const float rowsEnd = kTop + n * kRowHeight + (n - 1.0f) * kRowGap;
  const glm::vec2 size{kWidth, rowsEnd + 20.0f + kButtonHeight + 24.0f};
  Modal m = MakeModal(refs, "SaveCharacterCanvas", size, "Save skin");
  m.panel->SetName("saveCharacter");
  auto& screen = m.screen->AddComponent<SaveCharacterCanvas>();
  refs.view->saveCharacter = &screen;

  float top = kTop;
  for (const Choice& c : choices) {
    ui::Button& row = MakeChoiceRow(world, *m.panel, c.name, c.label, c.hint, {kInset, top},
                                    {kWidth - 2.0f * kInset, kRowHeight});
    row.onClick.AddListener([&screen, handler = c.handler] { (screen.*handler)(); });
    top += kRowHeight + kRowGap;
  }
  ui::Button& close = MakeButton(world, *m.panel, "closeButton", "Close", false);
  RectOf(close.gameObject())
      .Place({0.5f, 1.0f}, {0.0f, -24.0f}, {kWidth - 2.0f * kInset, kButtonHeight});
  close.onClick.AddListener([&screen] { screen.ClickCloseButton(); });
}

}  // namespace app
