#pragma once
// Builds the editor's scene as data: which objects exist, which components they carry, where
// the model's faces sit and which references fill the public fields. main and the tests call
// it once on an empty World, then World::FinishLoading creates every component.
#include "app/core/AppServices.h"

namespace engine {
class World;
}

namespace app {

// Frame order of the editor's component kinds, in one table (lower runs earlier).
void RegisterFrameOrder(engine::World& world);

struct EditorScene {
  engine::World* world = nullptr;
};

// Registers the frame order and builds every object; `services` must outlive the world.
EditorScene BuildEditorScene(engine::World& world, const app::AppServices& services);

}  // namespace app
