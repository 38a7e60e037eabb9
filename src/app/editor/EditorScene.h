#pragma once
// Builds the editor's scene as data: which objects exist, which components they carry, where
// the model's faces sit and which references fill the public fields. main and the tests call
// it once on an empty World, then World::FinishLoading creates every component.
#include "app/core/AppServices.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace app {

class Character;
class Pixel;

// Frame order of the editor's component kinds, in one table (lower runs earlier).
void RegisterFrameOrder(engine::World& world);

struct EditorScene {
  engine::World* world = nullptr;
};

// The model's part of the scene, for the editor and for a scene that only draws the character
// (PictureScene): the cell template, under `templates` (an inactive holder), and the faces of
// every box under the character's object.
Pixel& BuildCellTemplate(engine::World& world, engine::GameObject& templates);
void BuildCharacter(engine::World& world, Character& character, Pixel& cellTemplate);

// Registers the frame order and builds every object; `services` must outlive the world.
EditorScene BuildEditorScene(engine::World& world, const app::AppServices& services);

}  // namespace app
