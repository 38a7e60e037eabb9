#pragma once
// Lays the toolbar's two button groups out for the shape of the window, every frame, so that
// resizing or turning the window re-lays them: on a landscape canvas each group is a vertical
// strip, the tools on the left edge and the view and history buttons on the right; on a
// portrait canvas the tools are a row along the bottom and the others a row along the top.
// Buttons keep their size unless the window is too small to hold a group, then all of them
// shrink alike.
// It sits on the toolbar canvas's root object; BuildToolbar fills the groups.
//
// All lengths are canvas units (window pixels / the canvas scale).
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace app {

class ToolbarLayout : public engine::Component {
 public:
  struct Group {
    engine::GameObject* panel = nullptr;       // the strip's backdrop; parent of the buttons
    std::vector<engine::GameObject*> buttons;  // in order along the strip
  };
  Group tools;  // left (landscape) or bottom (portrait)
  Group views;  // right (landscape) or top (portrait)

  float buttonSize = 56.0f;
  float spacing = 10.0f;  // between buttons
  float padding = 10.0f;  // between the strip's edge and its buttons
  float margin = 14.0f;   // between the window's edge and the strip
  float minButtonSize = 24.0f;

  // Lays out for the canvas's current size.
  void Apply();
  bool landscape() const { return landscape_; }

 protected:
  void OnStart() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  // The largest button size (up to buttonSize) at which `group` fits along `extent`.
  float ButtonSizeFor(const Group& group, float extent) const;
  // `s`: the buttons' size.
  void PlaceGroup(Group& group, bool vertical, bool atFarEdge, float s);

  bool landscape_ = true;
};

}  // namespace app
