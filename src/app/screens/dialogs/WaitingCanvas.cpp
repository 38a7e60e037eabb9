/*
 * Fills the waiting dialog with the download text through Present.
 */
#include "app/screens/dialogs/WaitingCanvas.h"

namespace app {

void WaitingCanvas::ShowLoadingSkinOnlineWaiting() {
  Present(messages::LoadingSkinOnlineWaiting());
}

}  // namespace app
