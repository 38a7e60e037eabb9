#pragma once
// The error dialog: every failure the user should see, each kind with its fixed title and
// message (ShowCustomError: the caller's own). A show replaces what the dialog said before; its
// one button hides it.
#include <string>

#include "app/screens/dialogs/MessageDialog.h"

namespace app {

class ErrorCanvas : public MessageDialog {
 public:
  void ShowCustomError(std::string titleString, std::string infoString);
  // `random`: the download of a random player's skin, else one by name.
  void ShowLoadingSkinOnlineError(bool random);
  void ShowCantFindMCPESkinError();
  void ShowCantSaveMCPESkinError();
  void ShowCantSaveGallerySkinError();
};

}  // namespace app
