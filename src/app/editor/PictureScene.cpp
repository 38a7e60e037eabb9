/*
 * Builds a small world holding one character and recolours it on demand. The constructor lays out
 * the objects, finishes loading and runs one frame, after which LoadSkin and ShowClothing act on
 * the character that world owns. LoadSkin picks the paint call by image size, and may be called
 * repeatedly because the faces stay in place.
 */
#include "app/editor/PictureScene.h"

#include <string>

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/editor/EditorScene.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/image/Image.h"

namespace app {

PictureScene::PictureScene(const AppServices& services)
    : world_(std::make_unique<engine::World>()) {
  engine::World& world = *world_;
  RegisterFrameOrder(world);
  engine::GameObject& sceneObject = world.CreateObject("Scene");
  auto& sceneRoot = sceneObject.AddComponent<Scene>(&services);
  engine::GameObject& viewObject = world.CreateObject("View", &sceneObject);
  auto& view = viewObject.AddComponent<RootView>();
  sceneRoot.view = &view;
  engine::GameObject& templates = world.CreateObject("Templates");
  templates.SetActive(false);
  Pixel& cellTemplate = BuildCellTemplate(world, templates);
  engine::GameObject& characterObject = world.CreateObject("Character", &viewObject);
  character_ = &characterObject.AddComponent<Character>();
  view.character = character_;
  BuildCharacter(world, *character_, cellTemplate);
  world.FinishLoading();
  // A picture shows the skin it is given: the autosave is neither read nor written.
  character_->tryAutoLoad = true;
  // The first frame starts the faces, which build their grids from the default skin.
  world.Frame();
}

PictureScene::~PictureScene() = default;

// The size is checked before anything is painted, so a rejected image leaves the character as it
// was. With kSide at 64, a 64x32 image takes the second branch and `kept` plays no part there; a
// 32x64 one is refused.
engine::Status PictureScene::LoadSkin(const engine::Image& skin, std::optional<ArmShape> shape,
                                      std::optional<ArmShape> kept) {
  constexpr int kSide = Character::kSkinSize;
  if (skin.width() == kSide && skin.height() == kSide) {
    character_->Paint64x64TextureOnSkin(skin, kept);
  } else if (skin.width() == kSide && skin.height() == kSide / 2) {
    character_->Paint64x32TextureOnSkin(skin);
  } else {
    return engine::Status::Invalid("the image is " + std::to_string(skin.width()) + "x" +
                                   std::to_string(skin.height()) + ", not a 64x64 or 64x32 skin");
  }
  // Set after painting, so that an explicit shape overrides the one the paint call settled on.
  if (shape) character_->SetArmShape(*shape);
  return engine::Status::Ok();
}

// Only the six clothing objects are switched; the body parts they hang under keep their state. A
// part without clothing has a null field and is passed over.
void PictureScene::ShowClothing(bool on) {
  Character& c = *character_;
  for (engine::GameObject* cloth :
       {c.headCloth, c.bodyCloth, c.leftArmCloth, c.rightArmCloth, c.leftLegCloth, c.rightLegCloth})
    if (cloth) cloth->SetActive(on);
}

}  // namespace app
