#pragma once
// The information dialog: successes (the export into the game, the pictures export) and the
// About text. Its one button hides it.
#include <string>

#include "app/screens/dialogs/MessageDialog.h"

namespace app {

class InfoCanvas : public MessageDialog {
 public:
  // The settings key of the maker's contact address in the About text, and its default.
  static constexpr const char* kContactKey = "contactEmail";
  static constexpr const char* kDefaultContact = "hello@vexelbrush.app";

  void ShowAboutUsInfo();
  void ShowMCPEExportSuccessInfo();
  void ShowGalleryExportSuccessInfo();
};

}  // namespace app
