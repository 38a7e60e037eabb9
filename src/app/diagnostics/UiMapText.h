#pragma once
// What the UI map gives as the text of a widget whose text is more than its first label: the
// given labels joined by line feeds ("title\nmessage" for a dialog's card). The screen builders
// attach it; the UI map writer reads it.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace app {

class UiMapText : public engine::Component {
 public:
  std::vector<const engine::ui::Text*> lines;

  std::string Joined() const {
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (k) out += '\n';
      if (lines[k]) out += lines[k]->text;
    }
    return out;
  }
};

}  // namespace app
