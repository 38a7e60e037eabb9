/*
 * Makes a canvas under the view, gives it a backdrop, then hides it before the builder adds
 * anything.
 */
#include "app/screens/CoveringScreen.h"

#include "app/core/Scene.h"
#include "app/core/Theme.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UiFactory.h"

namespace app {

engine::GameObject& BuildCoveringScreen(SceneRefs& refs, const char* name, int sortOrder) {
  engine::World& world = *refs.world;
  engine::GameObject& screen = engine::ui::CreateCanvas(world, name, sortOrder, refs.viewObject);
  // Created before the builder's own widgets, so it comes first among the screen's children.
  engine::ui::CreatePanel(world, screen, "Backdrop", theme::kBackdrop);
  if (Scene* root = world.FindObjectOfType<Scene>())
    root->screens().Close(screen);
  else
    screen.SetActive(false);  // a scene without its root: nothing to tell
  return screen;
}

}  // namespace app
