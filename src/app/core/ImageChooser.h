#pragma once
// An image chooser of the app's own, for where the platform has none (Gallery::HasChooser
// false): the skin's load from the gallery shows it in the chooser's place. The in-app image
// list (screens/picker/ImagePickerCanvas) implements it; the view's `imageChooser` reaches it.
#include <string>

#include "platform/Gallery.h"

namespace app {

class ImageChooser {
 public:
  // Opens the chooser on `album`; `done` gets the path chosen, or none, as the platform's
  // chooser's answer would.
  virtual void Show(const std::string& album, platform::PickCallback done) = 0;

 protected:
  ~ImageChooser() = default;
};

}  // namespace app
