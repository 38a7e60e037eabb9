#pragma once
// The pieces of the editor's scene, each built by its own file and wired together by
// BuildEditorScene (EditorScene.cpp) in this order: controllers of the tools, the colour
// screens, the body-parts viewer, then the toolbar and the welcome panel on top.
#include "app/core/AppServices.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace app {
class RootController;
class RootView;
}  // namespace app

namespace app {

struct SceneRefs {
  engine::World* world = nullptr;
  const app::AppServices* services = nullptr;
  engine::GameObject* controllerObject = nullptr;  // parent of the controllers' objects
  engine::GameObject* viewObject = nullptr;        // parent of the screens
  app::RootController* controller = nullptr;
  app::RootView* view = nullptr;
};

// Canvas sort orders, bottom to top.
inline constexpr int kToolbarCanvasOrder = 0;
inline constexpr int kScreenCanvasOrder = 10;
inline constexpr int kDialogCanvasOrder = 15;  // a message over whatever screen asked for it
inline constexpr int kWelcomeCanvasOrder = 20;

// The five tool controllers (each on its own object under the controllers; the camera
// controller already exists), undo/redo, body parts, clothing. Fills the root controller.
void BuildToolControllers(SceneRefs& refs);
// The web poller (the first per-frame step, delivering finished web requests) and the
// random-skin controller. Fills the root controller's `randomSkin`.
void BuildOnlineSkins(SceneRefs& refs);
// The autosave controller and the file services' frame (gallery and share polling, dropped
// files), each on its own object under the controllers.
void BuildFileControllers(SceneRefs& refs);
// The colour controller, the options, palette and picker screens (hidden). Fills the root
// controller's `color` and the view's colour screens.
void BuildColorScreens(SceneRefs& refs);
// The body-parts viewer screen (hidden). Fills the view's `bodyPartsViewer`.
void BuildBodyPartsViewer(SceneRefs& refs);
// The new-skin screen and its name panel (hidden) and the new-character controller. Fills the
// view's `newCharacter` and the root controller's `newCharacter`.
void BuildNewSkinScreen(SceneRefs& refs);
// The skin catalogue screen (hidden), after the new-skin screen: fills its `catalogCanvas`.
void BuildCatalogScreen(SceneRefs& refs);
// The save screen (hidden). Fills the view's `saveCharacter`.
void BuildSaveScreen(SceneRefs& refs);
// The in-app image list for desktops without a file chooser (hidden). Fills the view's
// `imagePicker`.
void BuildImagePickerScreen(SceneRefs& refs);
// The error, information and waiting dialogs (hidden). Fills the view's `errorCanvas`,
// `infoCanvas` and `waitingCanvas`.
void BuildDialogs(SceneRefs& refs);
// The permission controller (on its own object under the controllers) and its write and read
// dialogs (hidden). Fills the view's `dialogWrite` and `dialogRead`.
void BuildPermissions(SceneRefs& refs);
// The advert controller, the toolbar canvas with its buttons, the welcome panel. Fills the
// root controller's `ad` and the view's `masterCavas`.
void BuildToolbar(SceneRefs& refs);

}  // namespace app
