#include "app/screens/dialogs/WaitingCanvas.h"

namespace app {

void WaitingCanvas::ShowLoadingSkinOnlineWaiting() {
  Present("Downloading Skin", "Please wait . . .");
}

void WaitingCanvas::ShowCustomInformation(std::string titleString, std::string infoString) {
  Present(std::move(titleString), std::move(infoString));
}

}  // namespace app
