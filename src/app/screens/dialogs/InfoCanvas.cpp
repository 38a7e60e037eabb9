#include "app/screens/dialogs/InfoCanvas.h"

#include "app/core/Scene.h"
#include "platform/Settings.h"

namespace app {

void InfoCanvas::ShowAboutUsInfo() {
  std::string contact = kDefaultContact;
  if (platform::Settings* settings = scene().services().settings)
    if (auto stored = settings->GetString(kContactKey); stored && !stored->empty())
      contact = *stored;
  Present("Vexelbrush 7.1", "Contact us: " + contact);
}

void InfoCanvas::ShowMCPEExportSuccessInfo() { Present("Success!", "Please restart MCPE :D"); }

// The blank after the full stop is part of the text.
void InfoCanvas::ShowGalleryExportSuccessInfo() {
  Present("Success!", "Skin is saved to gallery. ");
}

void InfoCanvas::ShowRenderSuccessInfo() { Present("Success!", "Picture is saved to gallery."); }

}  // namespace app
