#pragma once
// The waiting dialog: up while a download runs; the download hides it when it ends, with or
// without success. It has no button.
#include "app/screens/dialogs/MessageDialog.h"

namespace app {

class WaitingCanvas : public MessageDialog {
 public:
  void ShowLoadingSkinOnlineWaiting();
};

}  // namespace app
