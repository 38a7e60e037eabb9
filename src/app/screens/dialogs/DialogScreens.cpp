// The three message dialogs as scene data. Each is a covering screen above the other screens
// (a dialog answers whatever screen asked for it) with a card holding the title, the message
// (wrapped, line feeds kept) and, for the error and information dialogs, one OK button bound
// to Hide. In the UI map the card goes by the dialog's field name and reads "title\nmessage";
// the buttons are errorButton and infoButton.
#include <glm/vec2.hpp>

#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/core/Theme.h"
#include "app/diagnostics/UiMapText.h"
#include "app/screens/ScreenWidgets.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "app/screens/dialogs/WaitingCanvas.h"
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

constexpr glm::vec2 kCardSize{400.0f, 220.0f};

template <class Dialog>
Dialog& BuildDialog(SceneRefs& refs, const char* objectName, const char* fieldName,
                    const char* buttonName) {
  engine::World& world = *refs.world;
  Modal m = MakeModal(refs, objectName, kCardSize, "", kDialogCanvasOrder);
  auto& dialog = m.screen->AddComponent<Dialog>();
  m.panel->SetName(fieldName);
  dialog.title = m.title;
  m.title->wrap = true;

  GameObject& message = ui::CreateText(world, *m.panel, "Message", "", 17.0f, kTextDim);
  auto& info = *message.GetComponent<ui::Text>();
  info.wrap = true;
  const float messageHeight =
      kCardSize.y - 56.0f - (buttonName ? kButtonHeight + 36.0f : kCardInset);
  RectOf(message).Place({0.5f, 0.0f}, {0.0f, 56.0f},
                        {kCardSize.x - 2.0f * kCardInset, messageHeight});
  dialog.info = &info;

  auto& mapText = m.panel->AddComponent<UiMapText>();
  mapText.lines = {dialog.title, dialog.info};

  if (buttonName) {
    ui::Button& ok = MakeButton(world, *m.panel, buttonName, "OK", true);
    RectOf(ok.gameObject()).Place({0.5f, 1.0f}, {0.0f, -20.0f}, {160.0f, kButtonHeight});
    ok.onClick.AddListener([&dialog] { dialog.Hide(); });
  }
  return dialog;
}

}  // namespace

void BuildDialogs(SceneRefs& refs) {
  RootView& view = *refs.view;
  view.waitingCanvas = &BuildDialog<WaitingCanvas>(refs, "WaitingCanvas", "waitingCanvas", nullptr);
  view.infoCanvas = &BuildDialog<InfoCanvas>(refs, "InfoCanvas", "infoCanvas", "infoButton");
  // Built last of the three, so an error stands above a waiting or information dialog.
  view.errorCanvas = &BuildDialog<ErrorCanvas>(refs, "ErrorCanvas", "errorCanvas", "errorButton");
}

}  // namespace app
