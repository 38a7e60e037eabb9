#include "app/screens/dialogs/ErrorCanvas.h"

namespace app {

void ErrorCanvas::ShowCustomError(std::string titleString, std::string infoString) {
  Present(std::move(titleString), std::move(infoString));
}

void ErrorCanvas::ShowLoadingSkinOnlineError(bool random) {
  Present("Can't download skin", random ? "Please try again."
                                        : "1. Check Internet connection.\n"
                                          "2. Check if the name is correct.");
}

void ErrorCanvas::ShowCantFindMCPESkinError() {
  Present("Can't Locate MCPE Skin", "Please import from Gallery instead.");
}

void ErrorCanvas::ShowCantSaveMCPESkinError() {
  Present("Can't Save MCPE Skin", "Please export to Gallery instead.");
}

void ErrorCanvas::ShowCantSaveGallerySkinError() {
  Present("Error", "Can't save skin to gallery.");
}

}  // namespace app
