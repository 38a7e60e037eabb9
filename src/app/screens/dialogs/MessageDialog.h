#pragma once
// What the three message dialogs share: a title and a message label (filled in by the scene
// data), shown by setting the title, then the message, then opening the dialog's covering
// screen; hidden by closing it. Nothing else happens on a show or a hide: no sound, no log line,
// no timer. One object per dialog kind, so a second show replaces the texts of the first.
#include <string>

#include "app/core/SceneElement.h"
#include "app/core/UserMessages.h"

namespace engine::ui {
class Text;
}

namespace app {

class MessageDialog : public SceneElement {
 public:
  engine::ui::Text* title = nullptr;
  engine::ui::Text* info = nullptr;

  // Bound to the dialog's button (the error and information dialogs); the waiting dialog is
  // hidden by the work it announces.
  void Hide();

  bool shown() const;

  // Sets the title, then the message, then opens the dialog.
  void Present(UserMessage message);

 protected:
  MessageDialog() = default;
};

}  // namespace app
