// The permission controller and its two dialogs as scene data. Each dialog is a covering
// screen at the dialogs' height with a card (named after the controller's field, reading
// "title\nmessage" in the UI map) that says why the app needs the access, and one button bound
// to the request (requestWritePermission, requestReadPermission). Both start hidden.
#include <glm/vec2.hpp>

#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/core/Theme.h"
#include "app/diagnostics/UiMapText.h"
#include "app/permissions/PermissionController.h"
#include "app/screens/ScreenWidgets.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace app {

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace theme;
using namespace widgets;

constexpr glm::vec2 kCardSize{400.0f, 230.0f};

template <class Request>
GameObject& BuildPermissionDialog(SceneRefs& refs, const char* objectName, const char* fieldName,
                                  const char* title, const char* message, const char* buttonName,
                                  Request request) {
  engine::World& world = *refs.world;
  Modal m = MakeModal(refs, objectName, kCardSize, title, kDialogCanvasOrder);
  m.panel->SetName(fieldName);
  m.title->wrap = true;

  GameObject& text = ui::CreateText(world, *m.panel, "Message", message, 17.0f, kTextDim);
  auto& info = *text.GetComponent<ui::Text>();
  info.wrap = true;
  RectOf(text).Place(
      {0.5f, 0.0f}, {0.0f, 56.0f},
      {kCardSize.x - 2.0f * kCardInset, kCardSize.y - 56.0f - kButtonHeight - 36.0f});
  auto& mapText = m.panel->AddComponent<UiMapText>();
  mapText.lines = {m.title, &info};

  ui::Button& ask = MakeButton(world, *m.panel, buttonName, "Allow", true);
  RectOf(ask.gameObject()).Place({0.5f, 1.0f}, {0.0f, -20.0f}, {160.0f, kButtonHeight});
  ask.onClick.AddListener(request);
  return *m.screen;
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
