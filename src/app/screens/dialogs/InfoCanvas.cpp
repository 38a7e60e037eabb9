/*
 * Presents fixed success texts and an About text completed with a contact at the moment it is
 * shown.
 */
#include "app/screens/dialogs/InfoCanvas.h"

#include "app/core/Scene.h"
#include "platform/Settings.h"

namespace app {

void InfoCanvas::ShowAboutUsInfo() {
  std::string contact = kDefaultContact;
  // The default stands when there is no settings service, no stored value or an empty one.
  if (platform::Settings* settings = scene().services().settings)
    if (auto stored = settings->GetString(kContactKey); stored && !stored->empty())
      contact = *stored;
  Present(messages::AboutUsInfo(contact));
}

void InfoCanvas::ShowMCPEExportSuccessInfo() { Present(messages::MCPEExportSuccessInfo()); }

void InfoCanvas::ShowGalleryExportSuccessInfo() { Present(messages::GalleryExportSuccessInfo()); }

}  // namespace app
