// The three message dialogs as scene data. Each is a covering screen above the other screens
// (a dialog answers whatever screen asked for it) with a message card holding the title, the
// message (wrapped, line feeds kept) and, for the error and information dialogs, one OK button
// bound to Hide. In the UI map the card goes by the dialog's field name and reads
// "title\nmessage"; the buttons are errorButton and infoButton.
#include <glm/vec2.hpp>

#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/screens/ScreenWidgets.h"
#include "app/screens/dialogs/DialogMessages.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "app/screens/dialogs/WaitingCanvas.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace app {

namespace {

using namespace widgets;

constexpr glm::vec2 kCardSize{400.0f, 220.0f};

template <class Dialog>
Dialog& BuildDialog(SceneRefs& refs, const char* objectName, const char* fieldName,
                    const char* buttonName) {
  MessageCard card = MakeMessageCard(refs, objectName, fieldName, kCardSize, "", "",
                                     kDialogCanvasOrder, buttonName != nullptr);
  auto& dialog = card.screen->AddComponent<Dialog>();
  dialog.title = card.title;
  dialog.info = card.message;
  if (buttonName)
    AddCardButton(*refs.world, card, buttonName, "OK").onClick.AddListener([&dialog] {
      dialog.Hide();
    });
  return dialog;
}

}  // namespace

UserMessages& BuildDialogs(SceneRefs& refs) {
  RootView& view = *refs.view;
  view.waitingCanvas = &BuildDialog<WaitingCanvas>(refs, "WaitingCanvas", "waitingCanvas", nullptr);
  view.infoCanvas = &BuildDialog<InfoCanvas>(refs, "InfoCanvas", "infoCanvas", "infoButton");
  // Built last of the three, so an error stands above a waiting or information dialog.
  view.errorCanvas = &BuildDialog<ErrorCanvas>(refs, "ErrorCanvas", "errorCanvas", "errorButton");
  auto& messages = refs.viewObject->AddComponent<DialogMessages>();
  messages.errorCanvas = view.errorCanvas;
  messages.infoCanvas = view.infoCanvas;
  messages.waitingCanvas = view.waitingCanvas;
  return messages;
}

}  // namespace app
