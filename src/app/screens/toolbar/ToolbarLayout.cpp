#include "app/screens/toolbar/ToolbarLayout.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace app {

using engine::ui::RectTransform;

void ToolbarLayout::Apply() {
  auto* canvas = gameObject().GetComponent<engine::ui::Canvas>();
  if (!canvas) return;
  const glm::vec2 size = canvas->size();
  landscape_ = size.x >= size.y;
  // Strips run along the window's short side: down the sides of a wide window, across the top
  // and bottom of a tall one, leaving the middle to the character.
  const float extent = landscape_ ? size.y : size.x;
  // One button size for both strips, that of the longer one, so that a shrunk strip does not
  // stand beside a full-sized one.
  const float s = std::min(ButtonSizeFor(tools, extent), ButtonSizeFor(views, extent));
  PlaceGroup(tools, landscape_, false, s);
  PlaceGroup(views, landscape_, true, s);
}

float ToolbarLayout::ButtonSizeFor(const Group& group, float extent) const {
  if (group.buttons.empty()) return buttonSize;
  const auto n = static_cast<float>(group.buttons.size());
  const float room = extent - 2.0f * (margin + padding) - (n - 1.0f) * spacing;
  return std::clamp(room / n, minButtonSize, buttonSize);
}

void ToolbarLayout::PlaceGroup(Group& group, bool vertical, bool atFarEdge, float s) {
  if (!group.panel || group.buttons.empty()) return;
  auto* panelRect = group.panel->GetComponent<RectTransform>();
  if (!panelRect) return;
  const auto n = static_cast<float>(group.buttons.size());
  const float length = n * s + (n - 1.0f) * spacing + 2.0f * padding;
  const float across = s + 2.0f * padding;

  // The strip's anchor point on the canvas (parent-normalised, y down) and its offset inwards.
  glm::vec2 anchor, offset, stripSize;
  if (vertical) {
    anchor = {atFarEdge ? 1.0f : 0.0f, 0.5f};
    offset = {atFarEdge ? -margin : margin, 0.0f};
    stripSize = {across, length};
  } else {
    // The tools go to the bottom, where a thumb rests; the others to the top.
    anchor = {0.5f, atFarEdge ? 0.0f : 1.0f};
    offset = {0.0f, atFarEdge ? margin : -margin};
    stripSize = {length, across};
  }
  panelRect->Place(anchor, offset, stripSize);

  float along = padding;
  for (engine::GameObject* button : group.buttons) {
    if (auto* rt = button->GetComponent<RectTransform>()) {
      const glm::vec2 at = vertical ? glm::vec2(padding, along) : glm::vec2(along, padding);
      rt->Place({0.0f, 0.0f}, at, {s, s});
    }
    along += s + spacing;
  }
}

}  // namespace app
