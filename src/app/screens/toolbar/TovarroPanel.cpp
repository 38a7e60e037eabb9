// The web-games panel as scene data: a card of choices (the portal, then its five games, each a
// row with its name and a line on where it leads) over a Close button. Buttons go by their
// handler's name without "Click" in the UI map (`ClickPlayTovarro3`: `playTovarro3`); the card
// is `tovarroPanel`.
#include "app/screens/toolbar/TovarroPanel.h"

#include <iterator>

#include "app/screens/ScreenWidgets.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "engine/World.h"

namespace app {

using namespace widgets;

engine::GameObject& BuildTovarroPanel(SceneRefs& refs, MasterCanvas& toolbar) {
  using M = MasterCanvas;
  // The game rows, in the order of the portal's promoted games (services.addresses.games).
  const Choice<M> rows[] = {
      {"tovarroWebsite", "Tovarro games", "Every game of the portal, in your browser",
       &M::ClickTovarroWebsite},
      {"playTovarro1", "Sky Hopper", "Play in your browser", &M::ClickPlayTovarro1},
      {"playTovarro2", "Block Racer", "Play in your browser", &M::ClickPlayTovarro2},
      {"playTovarro3", "Pixel Pond", "Play in your browser", &M::ClickPlayTovarro3},
      {"playTovarro4", "Cube Quest", "Play in your browser", &M::ClickPlayTovarro4},
      {"playTovarro5", "Lava Leap", "Play in your browser", &M::ClickPlayTovarro5},
  };
  Modal m = MakeChoiceModal(refs, "TovarroPanel", "tovarroPanel", "Web games",
                            static_cast<int>(std::size(rows)));
  engine::World& world = *refs.world;
  int index = 0;
  for (const Choice<M>& c : rows)
    AddChoiceRow(world, m, index++, c.name, c.label, c.hint)
        .onClick.AddListener([&toolbar, handler = c.handler] { (toolbar.*handler)(); });
  AddChoiceBottomButton(world, m, "buttonCloseTovarro", "Close").onClick.AddListener([&toolbar] {
    toolbar.ClickButtonCloseTovarro();
  });
  return *m.screen;
}

}  // namespace app
