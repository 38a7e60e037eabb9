// The new-skin screen as scene data: a covering screen carrying NewCharacterCanvas, hidden at
// start, with a card of five choices (each a row with its name and a line on what it does)
// and Cancel; the name panel, a covering screen of its own with the name field, Cancel and
// Download; and the new-character controller that opens and closes the screen. Lengths are
// canvas units, positions y down from the card's top-left unless a Place anchor says
// otherwise. Buttons go by their handler's name without "Click" in the UI map.
#include <glm/vec2.hpp>
#include <iterator>
#include <string>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/core/Theme.h"
#include "app/screens/ScreenWidgets.h"
#include "app/screens/newskin/NewCharacterCanvas.h"
#include "app/screens/newskin/NewCharacterController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace app {

namespace {

using engine::GameObject;
using engine::World;
namespace ui = engine::ui;
using namespace theme;
using namespace widgets;

constexpr float kWidth = 380.0f;

NewCharacterCanvas& BuildScreen(SceneRefs& refs) {
  using C = NewCharacterCanvas;
  return MakeChoiceScreen<C>(
      refs, "NewCharacterCanvas", "newCharacter", "New skin",
      {
          {"catalogButton", "Skin catalogue", "Browse players' skins, page by page",
           &C::ClickCatalogButton},
          {"steveButton", "Default skin", "Start again from Steve", &C::ClickSteveButton},
          {"galleryButton", "Open image", "A 64\u00d764 or 64\u00d732 skin from your pictures",
           &C::ClickGalleryButton},
          {"searchOnlineButton", "Player name", "The skin of a player, by name",
           &C::ClickSearchOnlineButton},
          {"randomOnlineButton", "Random player", "The skin of a player picked for you",
           &C::ClickRandomOnlineButton},
      },
      {"buttonCancel", "Cancel", "", &C::ClickButtonCancel});
}

// The name panel: a covering screen of its own, so that it stays when the new-skin screen
// closes and, while it is up, keys and the wheel leave the editor alone.
GameObject& BuildNamePanel(SceneRefs& refs, NewCharacterCanvas& screen) {
  World& world = *refs.world;
  constexpr float kFieldTop = 92.0f;
  const glm::vec2 size{kWidth, kFieldTop + kButtonHeight + 24.0f + kButtonHeight + kCardInset};
  Modal m = MakeModal(refs, "OnlineNameCanvas", size, "Player name");
  m.panel->SetName("onlineNameCanvas");

  ui::Text& hint =
      Label(world, *m.panel, "Hint", "Download the skin of a Minecraft player", 15.0f, kTextDim);
  RectOf(hint.gameObject()).Place({0.5f, 0.0f}, {0.0f, 54.0f}, {kWidth - 2.0f * kCardInset, 24.0f});

  GameObject& fieldObject = ui::CreateInputField(world, *m.panel, "nameField", "Name", 18.0f);
  RectOf(fieldObject)
      .Place({0.5f, 0.0f}, {0.0f, kFieldTop}, {kWidth - 2.0f * kCardInset, kButtonHeight});
  Round(*fieldObject.GetComponent<ui::Image>(), kFieldRadius);
  fieldObject.GetComponent<ui::Image>()->color = kField;
  auto& field = *fieldObject.GetComponent<ui::InputField>();
  field.textComponent()->color = kText;
  field.placeholder()->color = kTextDim;
  RectOf(field.textComponent()->gameObject()).SetInsets(14.0f, 0.0f, 14.0f, 0.0f);
  RectOf(field.placeholder()->gameObject()).SetInsets(14.0f, 0.0f, 14.0f, 0.0f);
  // Return in the field is the Download button.
  field.onSubmit.AddListener([&screen](const std::string&) { screen.ClickSearchOnlineConfirm(); });

  const float half = (kWidth - 2.0f * kCardInset - 16.0f) * 0.5f;
  ui::Button& cancel = MakeButton(world, *m.panel, "searchOnlineCancel", "Cancel", false);
  RectOf(cancel.gameObject()).Place({0.0f, 1.0f}, {kCardInset, -kCardInset}, {half, kButtonHeight});
  cancel.onClick.AddListener([&screen] { screen.ClickSearchOnlineCancel(); });
  ui::Button& confirm = MakeButton(world, *m.panel, "searchOnlineConfirm", "Download", true);
  RectOf(confirm.gameObject())
      .Place({1.0f, 1.0f}, {-kCardInset, -kCardInset}, {half, kButtonHeight});
  confirm.onClick.AddListener([&screen] { screen.ClickSearchOnlineConfirm(); });
  return *m.screen;
}

}  // namespace

void BuildNewSkinScreen(SceneRefs& refs) {
  GameObject& controllerObject =
      refs.world->CreateObject("NewCharacterController", refs.controllerObject);
  refs.controller->newCharacter = &controllerObject.AddComponent<NewCharacterController>();

  NewCharacterCanvas& screen = BuildScreen(refs);
  refs.view->newCharacter = &screen;
  screen.onlineNameCanvas = &BuildNamePanel(refs, screen);
}

}  // namespace app
