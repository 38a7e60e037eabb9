#pragma once
// A scene that holds the character alone, for pictures drawn without the editor (the command
// line's --render): the scene root (whose resources give the character its default skins), the
// view root, and the character with the faces of the editor's own model (BuildCharacter).
// Nothing else: no settings, no autosave, no service, no screen, no camera (ModelPicture makes
// the view). Built and started at once; each skin recolours the same faces.
#include <memory>
#include <optional>
#include <string>

#include "app/core/AppServices.h"
#include "app/document/ArmShape.h"
#include "engine/Status.h"

namespace engine {
class Image;
class World;
}  // namespace engine

namespace app {

class Character;

class PictureScene {
 public:
  // `services` must outlive the scene; only its resources are used.
  explicit PictureScene(const AppServices& services);
  ~PictureScene();
  PictureScene(const PictureScene&) = delete;
  PictureScene& operator=(const PictureScene&) = delete;

  engine::World& world() { return *world_; }
  Character& character() { return *character_; }

  // A 64x64 skin, or a 64x32 one after the legacy upgrade, becomes the character's and every
  // face shows it, with the arm shape `shape` when given, else the one its file kept (`kept`),
  // else the one it is detected to have (a 64x32 skin is classic). Any other size fails
  // (Invalid, naming the size) and changes nothing.
  engine::Status LoadSkin(const engine::Image& skin, std::optional<ArmShape> shape = {},
                          std::optional<ArmShape> kept = {});
  // Shows or hides the whole clothing layer.
  void ShowClothing(bool on);

 private:
  std::unique_ptr<engine::World> world_;
  Character* character_ = nullptr;
};

}  // namespace app
