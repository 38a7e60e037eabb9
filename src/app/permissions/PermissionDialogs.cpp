// The permission controller and its two dialogs as scene data. Each dialog is a covering
// screen at the dialogs' height with a card (named after the controller's field, reading
// "title\nmessage" in the UI map) that says why the app needs the access, and one button bound
// to the request (requestWritePermission, requestReadPermission). Both start hidden.
#include <glm/vec2.hpp>

#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/permissions/PermissionController.h"
#include "app/screens/ScreenWidgets.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

namespace app {

namespace {

using engine::GameObject;
using namespace widgets;

constexpr glm::vec2 kCardSize{400.0f, 230.0f};

template <class Request>
GameObject& BuildPermissionDialog(SceneRefs& refs, const char* objectName, const char* fieldName,
                                  const char* title, const char* message, const char* buttonName,
                                  Request request) {
  MessageCard card = MakeMessageCard(refs, objectName, fieldName, kCardSize, title, message,
                                     kDialogCanvasOrder, true);
  AddCardButton(*refs.world, card, buttonName, "Allow").onClick.AddListener(request);
  return *card.screen;
}

}  // namespace

void BuildPermissions(SceneRefs& refs) {
  GameObject& object = refs.world->CreateObject("PermissionController", refs.controllerObject);
  auto& controller = object.AddComponent<PermissionController>();
  controller.dialogWrite = &BuildPermissionDialog(
      refs, "DialogWrite", "dialogWrite", "Storage access",
      "To save your skins into shared storage, Vexelbrush needs permission to write there.",
      "requestWritePermission", [&controller] { controller.RequestWritePermission(); });
  controller.dialogRead = &BuildPermissionDialog(
      refs, "DialogRead", "dialogRead", "Storage access",
      "To load your skins from shared storage, Vexelbrush needs permission to read there.",
      "requestReadPermission", [&controller] { controller.RequestReadPermission(); });
  refs.view->dialogWrite = controller.dialogWrite;
  refs.view->dialogRead = controller.dialogRead;
}

}  // namespace app
