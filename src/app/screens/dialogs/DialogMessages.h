#pragma once
// The user-messages service as the scene's three dialogs: errors into the error dialog,
// information into the information dialog, the waiting dialog shown and closed. Built with the
// dialogs (DialogScreens.cpp) and installed as the scene's service by the scene's assembly.
#include "app/core/UserMessages.h"
#include "engine/Component.h"

namespace app {

class ErrorCanvas;
class InfoCanvas;
class WaitingCanvas;

class DialogMessages : public engine::Component, public UserMessages {
 public:
  ErrorCanvas* errorCanvas = nullptr;
  InfoCanvas* infoCanvas = nullptr;
  WaitingCanvas* waitingCanvas = nullptr;

  void ShowError(UserMessage message) override;
  void ShowInfo(UserMessage message) override;
  void ShowWaiting(UserMessage message) override;
  void CloseWaiting() override;
};

}  // namespace app
