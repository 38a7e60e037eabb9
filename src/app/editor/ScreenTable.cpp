/*
 * Lists the editor's parts as data and builds the scene from that list. Each part pairs a builder
 * with rows for its covering screens, and each row holds a name, a canvas order and a function
 * that finds the screen's object. BuildEditorParts first runs the builders, which fill the fields
 * of the view and the controllers, and then uses those functions to read the fields back.
 */
#include "app/editor/ScreenTable.h"

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/core/SceneParts.h"
#include "app/screens/bodyparts/BodyPartsViewer.h"
#include "app/screens/catalog/CatalogCanvas.h"
#include "app/screens/colors/ColorGridCanvas.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "app/screens/dialogs/WaitingCanvas.h"
#include "app/screens/menu/MenuCanvas.h"
#include "app/screens/menu/PartnerAppsCanvas.h"
#include "app/screens/newskin/NewCharacterCanvas.h"
#include "app/screens/picker/ImagePickerCanvas.h"
#include "app/screens/save/SaveCharacterCanvas.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/services/AdView.h"
#include "app/services/OstrelAdController.h"
#include "app/services/RatingController.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace app {

namespace {

using engine::GameObject;
using engine::World;

// Passes null through, so a field that no builder filled becomes a missing screen instead of a
// crash.
GameObject* ObjectOf(engine::Component* c) { return c ? &c->gameObject() : nullptr; }

// A screen kept in a field of the view: `&RootView::x`.
template <auto Field>
GameObject* InView(World&, const RootView& view) {
  // The field is a template argument, so each one gets a function of its own with the signature
  // the rows share.
  return ObjectOf(view.*Field);
}

// For a screen kept in a component that the view has no field for: the owner is searched for in
// the world when the row is resolved, so it must have been built by then. Without an owner the
// result is null, as for an unfilled field.
template <typename T, GameObject* T::*Field>
GameObject* InController(World& world, const RootView&) {
  const T* owner = world.FindObjectOfType<T>(true);
  return owner ? owner->*Field : nullptr;
}

// Wraps the dialogs' builder because its result is needed: the scene root keeps a pointer to it as
// the messages through which other parts show errors.
void Dialogs(SceneRefs& refs) { refs.scene->SetMessages(&BuildDialogs(refs)); }

}  // namespace

// The order of the entries is the build order, so moving one changes what its builder finds
// already made. The list is made on the first call and kept, so the returned reference stays
// valid.
const std::vector<ScenePart>& EditorParts() {
  constexpr int kScreen = kScreenCanvasOrder, kDialog = kDialogCanvasOrder;
  static const std::vector<ScenePart> parts = {
      {"tool controllers", BuildToolControllers, {}},
      {"file controllers", BuildFileControllers, {}},
      {"online skins", BuildOnlineSkins, {}},
      {"colour screens",
       BuildColorScreens,
       {{"colorOptionCanvas", kScreen, InView<&RootView::colorOptionCanvas>},
        {"colorGridCanvas", kScreen, InView<&RootView::colorGridCanvas>},
        {"colorPickerNew", kScreen, InView<&RootView::colorPickerNew>}}},
      {"body-parts viewer",
       BuildBodyPartsViewer,
       {{"bodyPartsViewer", kScreen, InView<&RootView::bodyPartsViewer>}}},
      {"new-skin screen",
       BuildNewSkinScreen,
       {{"newCharacter", kScreen, InView<&RootView::newCharacter>},
        {"onlineNameCanvas", kScreen,
         [](World&, const RootView& v) {
           // This screen hangs off the new-skin screen and not the view, so both steps may be
           // null.
           return v.newCharacter ? v.newCharacter->onlineNameCanvas : nullptr;
         }}}},
      {"skin catalogue",
       BuildCatalogScreen,
       {{"catalogCanvas", kScreen,
         [](World&, const RootView& v) {
           // Here the field holds a component, hence ObjectOf, while onlineNameCanvas above is
           // already an object.
           return v.newCharacter ? ObjectOf(v.newCharacter->catalogCanvas) : nullptr;
         }}}},
      {"save screen",
       BuildSaveScreen,
       {{"saveCharacter", kScreen, InView<&RootView::saveCharacter>}}},
      {"image picker",
       BuildImagePickerScreen,
       {{"imagePicker", kScreen, InView<&RootView::imagePicker>}}},
      {"dialogs",
       Dialogs,
       {{"errorCanvas", kDialog, InView<&RootView::errorCanvas>},
        {"infoCanvas", kDialog, InView<&RootView::infoCanvas>},
        {"waitingCanvas", kDialog, InView<&RootView::waitingCanvas>}}},
      {"permissions",
       BuildPermissions,
       {{"dialogWrite", kDialog, [](World&, const RootView& v) { return v.dialogWrite; }},
        {"dialogRead", kDialog, [](World&, const RootView& v) { return v.dialogRead; }}}},
      {"toolbar",
       BuildToolbar,
       {{"tovarroPanel", kScreen,
         [](World&, const RootView& v) {
           return v.masterCanvas ? v.masterCanvas->tovarroPanel : nullptr;
         }}}},
      {"menu screens",
       BuildMenuScreens,
       {{"menuCanvas", kScreen, InView<&RootView::menuCanvas>},
        {"partnerAppsCanvas", kScreen, InView<&RootView::partnerAppsCanvas>}}},
      {"advert views",
       BuildAdViews,
       {{"interstitialAd", kInterstitialCanvasOrder, InController<AdView, &AdView::interstitial>}}},
      {"promotion",
       BuildPromotion,
       {{"rateCanvas", kScreen, InController<RatingController, &RatingController::rateCanvas>},
        {"ostrelAdPanel", kScreen,
         InController<OstrelAdController, &OstrelAdController::ostrelAdPanel>}}},
  };
  return parts;
}

void BuildEditorParts(SceneRefs& refs) {
  // Every builder runs before the first lookup, so a row may point to an object that a later part
  // creates.
  for (const ScenePart& part : EditorParts()) part.build(refs);
  for (const ScenePart& part : EditorParts())
    for (const ScreenRow& row : part.screens) {
      // A null screen gets neither an order nor a name.
      GameObject* screen = row.object(*refs.world, *refs.view);
      if (!screen) continue;
      // The canvas is optional: a screen object without one keeps its drawing order but is still
      // named below.
      if (auto* canvas = screen->GetComponent<engine::ui::Canvas>())
        canvas->sortOrder = row.canvasOrder;
      refs.scene->screens().SetName(*screen, row.name);
    }
}

}  // namespace app
