/*
 * Writes a dialog's labels and opens or closes its object on the scene's screen stack.
 */
#include "app/screens/dialogs/MessageDialog.h"

#include "app/core/Scene.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace app {

// A missing label is skipped; the dialog still opens.
void MessageDialog::Present(UserMessage message) {
  if (title) title->text = std::move(message.title);
  if (info) info->text = std::move(message.text);
  scene().screens().Open(gameObject());
}

void MessageDialog::Hide() { scene().screens().Close(gameObject()); }

bool MessageDialog::shown() const { return gameObject().activeSelf(); }

}  // namespace app
