#pragma once
// The pieces of the editor's scene, each built by its own file and run in the order of the
// screen table (src/app/editor/ScreenTable.cpp) by BuildEditorScene. Each builder fills the
// references it names; one that needs another's references says which must be built before it.
#include "app/core/AppServices.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace app {
class RootController;
class RootView;
class Scene;
class UserMessages;
}  // namespace app

namespace app {

struct SceneRefs {
  engine::World* world = nullptr;
  const app::AppServices* services = nullptr;
  engine::GameObject* controllerObject = nullptr;  // parent of the controllers' objects
  engine::GameObject* viewObject = nullptr;        // parent of the screens
  app::RootController* controller = nullptr;
  app::RootView* view = nullptr;
  app::Scene* scene = nullptr;  // the scene root
};

// Canvas sort orders, bottom to top.
inline constexpr int kToolbarCanvasOrder = 0;
inline constexpr int kScreenCanvasOrder = 10;
inline constexpr int kDialogCanvasOrder = 15;  // a message over whatever screen asked for it
inline constexpr int kWelcomeCanvasOrder = 20;
inline constexpr int kInterstitialCanvasOrder = 30;  // a shown interstitial covers everything

// The advert banner's place, bottom centre, in canvas units; the cross-promotion banner takes
// the same place. The toolbar keeps its buttons out of it.
inline constexpr float kAdBannerWidth = 320.0f;
inline constexpr float kAdBannerHeight = 50.0f;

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
// `infoCanvas` and `waitingCanvas`; returns them as the user-messages service, for the scene
// root to install.
UserMessages& BuildDialogs(SceneRefs& refs);
// The permission controller (on its own object under the controllers) and its write and read
// dialogs (hidden). Fills the view's `dialogWrite` and `dialogRead`.
void BuildPermissions(SceneRefs& refs);
// The advert controller, the toolbar canvas with its buttons, the welcome panel. Fills the
// root controller's `ad` and the view's `masterCanvas`.
void BuildToolbar(SceneRefs& refs);
// After BuildToolbar: `canvas`, drawn in the banner's place, is hidden while the toolbar's
// buttons need that place on a small window.
void GiveBannerPlaceToToolbar(SceneRefs& refs, engine::GameObject& canvas);
// The menu and partner-apps screens (hidden). Fills the view's `menuCanvas` and
// `partnerAppsCanvas`.
void BuildMenuScreens(SceneRefs& refs);
// The views of the advertising SDK's creatives where the app draws them itself: the banner at
// the bottom and a shown interstitial over everything.
void BuildAdViews(SceneRefs& refs);
// The cross-promotion banner (the advert controller's `crossedPromotionBanner`), the rating
// prompt and the house-ad panel.
void BuildPromotion(SceneRefs& refs);

}  // namespace app
