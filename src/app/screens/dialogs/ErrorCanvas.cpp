/*
 * Turns each kind of failure into a UserMessage for the inherited Present, so labels and screen
 * stack are handled in one place; the fixed texts come from the messages functions.
 */
#include "app/screens/dialogs/ErrorCanvas.h"

namespace app {

void ErrorCanvas::ShowCustomError(std::string titleString, std::string infoString) {
  Present({std::move(titleString), std::move(infoString)});
}

void ErrorCanvas::ShowLoadingSkinOnlineError(bool random) {
  Present(messages::LoadingSkinOnlineError(random));
}

void ErrorCanvas::ShowCantFindMCPESkinError() { Present(messages::CantFindMCPESkinError()); }

void ErrorCanvas::ShowCantSaveMCPESkinError() { Present(messages::CantSaveMCPESkinError()); }

void ErrorCanvas::ShowCantSaveGallerySkinError() { Present(messages::CantSaveGallerySkinError()); }

}  // namespace app
