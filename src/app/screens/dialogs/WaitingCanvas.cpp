#include "app/screens/dialogs/WaitingCanvas.h"

namespace app {

void WaitingCanvas::ShowLoadingSkinOnlineWaiting() {
  Present("Downloading Skin", "Please wait . . .");
}

}  // namespace app
