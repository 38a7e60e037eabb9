/*
 * Passes each message on to the dialog that shows it. A dialog pointer left null turns its calls
 * into no-ops, so callers need not know which dialogs the scene has.
 */
#include "app/screens/dialogs/DialogMessages.h"

#include <utility>

#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "app/screens/dialogs/WaitingCanvas.h"

namespace app {

void DialogMessages::ShowError(UserMessage message) {
  if (errorCanvas) errorCanvas->ShowCustomError(std::move(message.title), std::move(message.text));
}

void DialogMessages::ShowInfo(UserMessage message) {
  if (infoCanvas) infoCanvas->Present(std::move(message));
}

void DialogMessages::ShowWaiting(UserMessage message) {
  if (waitingCanvas) waitingCanvas->Present(std::move(message));
}

void DialogMessages::CloseWaiting() {
  if (waitingCanvas) waitingCanvas->Hide();
}

}  // namespace app
