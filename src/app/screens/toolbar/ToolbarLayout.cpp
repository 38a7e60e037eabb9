#include "app/screens/toolbar/ToolbarLayout.h"

#include <algorithm>
#include <cmath>

#include "app/core/SceneParts.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace app {

using engine::ui::RectTransform;

namespace {

int PerLine(std::size_t buttons, int lines) {
  return static_cast<int>((buttons + static_cast<std::size_t>(lines) - 1) /
                          static_cast<std::size_t>(lines));
}

}  // namespace

void ToolbarLayout::Apply() {
  auto* canvas = gameObject().GetComponent<engine::ui::Canvas>();
  if (!canvas) return;
  const glm::vec2 size = canvas->size();
  landscape_ = size.x >= size.y;
  // Strips run along the window's short side: down the sides of a wide window, across the top
  // and bottom of a tall one, leaving the middle to the character. Either way they keep out
  // of the banner's band at the bottom: side strips stand above it, the bottom strip on it.
  const float along = landscape_ ? size.y - kAdBannerHeight : size.x;
  const float across = landscape_ ? size.x : size.y - kAdBannerHeight;
  const float acrossRoom = across * (1.0f - middleShare) - 2.0f * margin;

  float best = -1.0f;
  int bestTools = 1, bestViews = 1;
  for (int t = 1; t <= maxLines; ++t)
    for (int v = 1; v <= maxLines; ++v) {
      float s = std::min({buttonSize, SizeAlong(tools, t, along), SizeAlong(views, v, along)});
      // Both strips' depth, linear in s, within the room the middle leaves.
      const float fixed = 4.0f * padding + static_cast<float>(t - 1 + v - 1) * spacing;
      s = std::min(s, (acrossRoom - fixed) / static_cast<float>(t + v));
      // Bigger buttons win; among sizes within a pixel, fewer lines.
      if (s > best + 1.0f) {
        best = s;
        bestTools = t;
        bestViews = v;
      }
    }
  const float s = std::max(best, minButtonSize);
  toolLines_ = bestTools;
  viewLines_ = bestViews;
  // Side strips centre on the band above the banner; the bottom strip stands on the banner.
  const float shift = landscape_ ? -0.5f * kAdBannerHeight : kAdBannerHeight;
  PlaceGroup(tools, toolLines_, landscape_, false, s, shift);
  PlaceGroup(views, viewLines_, landscape_, true, s, landscape_ ? shift : 0.0f);
}

float ToolbarLayout::SizeAlong(const Group& group, int lines, float extent) const {
  if (group.buttons.empty()) return buttonSize;
  const auto n = static_cast<float>(PerLine(group.buttons.size(), lines));
  const float room = extent - 2.0f * (margin + padding) - (n - 1.0f) * spacing;
  return room / n;
}

float ToolbarLayout::Across(int lines, float s) const {
  const auto l = static_cast<float>(lines);
  return l * s + (l - 1.0f) * spacing + 2.0f * padding;
}

void ToolbarLayout::PlaceGroup(Group& group, int lines, bool vertical, bool atFarEdge, float s,
                               float shift) {
  if (!group.panel || group.buttons.empty()) return;
  auto* panelRect = group.panel->GetComponent<RectTransform>();
  if (!panelRect) return;
  const int perLine = PerLine(group.buttons.size(), lines);
  const auto n = static_cast<float>(perLine);
  const float length = n * s + (n - 1.0f) * spacing + 2.0f * padding;
  const float depth = Across(lines, s);

  // The strip's anchor point on the canvas (parent-normalised, y down) and its offset inwards;
  // for a vertical strip `shift` moves it along y, for the bottom strip it lifts it.
  glm::vec2 anchor, offset, stripSize;
  if (vertical) {
    anchor = {atFarEdge ? 1.0f : 0.0f, 0.5f};
    offset = {atFarEdge ? -margin : margin, shift};
    stripSize = {depth, length};
  } else {
    // The tools go to the bottom, where a thumb rests; the others to the top.
    anchor = {0.5f, atFarEdge ? 0.0f : 1.0f};
    offset = {0.0f, atFarEdge ? margin : -margin - shift};
    stripSize = {length, depth};
  }
  panelRect->Place(anchor, offset, stripSize);

  // Line by line: a vertical strip's lines are columns, a horizontal one's rows.
  int k = 0;
  for (engine::GameObject* button : group.buttons) {
    const float line = padding + static_cast<float>(k / perLine) * (s + spacing);
    const float at = padding + static_cast<float>(k % perLine) * (s + spacing);
    if (auto* rt = button->GetComponent<RectTransform>())
      rt->Place({0.0f, 0.0f}, vertical ? glm::vec2(line, at) : glm::vec2(at, line), {s, s});
    ++k;
  }
}

}  // namespace app
