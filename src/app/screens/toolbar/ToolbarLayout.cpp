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

  struct Try {
    BannerRoom room;
    int lines;
    bool keepMiddle;
  };
  const Try tries[] = {{BannerRoom::Band, maxLines, true},
                       {BannerRoom::Band, mostLines, true},
                       {BannerRoom::Beside, mostLines, true},
                       {BannerRoom::None, mostLines, true},
                       {BannerRoom::None, mostLines, false}};
  Group* shown = ShownOptions();
  Fit fit;
  BannerRoom room = BannerRoom::None;
  for (const Try& t : tries) {
    if (t.room == BannerRoom::Beside && !landscape_) continue;
    fit = Search(size, t.room, t.lines, t.keepMiddle, shown);
    room = t.room;
    if (fit.size >= minButtonSize) break;
  }
  if (fit.size < minButtonSize) fit = LinesAtSmallest(size, shown, fit);
  const float s = std::max(fit.size, minButtonSize);
  toolLines_ = fit.toolLines;
  viewLines_ = fit.viewLines;
  // Above the band, side strips centre on the band above the banner and the bottom strip
  // stands on the banner; otherwise they centre on the window's edges.
  const bool band = room == BannerRoom::Band;
  const float shift = !band ? 0.0f : landscape_ ? -0.5f * kAdBannerHeight : kAdBannerHeight;
  PlaceGroup(tools, toolLines_, landscape_, false, s, shift);
  PlaceGroup(views, viewLines_, landscape_, true, s, landscape_ ? shift : 0.0f);
  if (shown) PlaceGroup(*shown, 1, landscape_, false, s, shift, Across(toolLines_, s) + spacing);

  bannerShown_ = room != BannerRoom::None;
  for (engine::GameObject* banner : banners)
    if (banner && banner->activeSelf() != bannerShown_) banner->SetActive(bannerShown_);

  // What the strips leave, a margin from each, above the banner's band while it is shown.
  const float toolDepth = Across(toolLines_, s) + (shown ? spacing + Across(1, s) : 0.0f);
  const float viewDepth = Across(viewLines_, s);
  const float bannerBand = bannerShown_ ? kAdBannerHeight : 0.0f;
  float x0 = margin, y0 = margin, x1 = size.x - margin, y1 = size.y - bannerBand - margin;
  if (landscape_) {
    x0 += toolDepth + margin;
    x1 -= viewDepth + margin;
  } else {
    y0 += viewDepth + margin;
    y1 -= toolDepth + margin;
  }
  room_ = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

ToolbarLayout::Group* ToolbarLayout::ShownOptions() {
  for (Group& g : options)
    if (g.panel && g.panel->activeSelf() && !g.buttons.empty()) return &g;
  return nullptr;
}

ToolbarLayout::Fit ToolbarLayout::Search(glm::vec2 size, BannerRoom room, int lines,
                                         bool keepMiddle, const Group* shown) const {
  // Strips run along the window's short side: down the sides of a wide window, across the
  // top and bottom of a tall one, leaving the middle to the character.
  const float band = room == BannerRoom::Band ? kAdBannerHeight : 0.0f;
  const float along = landscape_ ? size.y - band : size.x;
  const float across = landscape_ ? size.x : size.y - band;
  const float acrossRoom = across * (1.0f - middleShare) - 2.0f * margin;
  // Without the middle share, each strip still stops short of the window's centre.
  constexpr float kMiddleGap = 8.0f;
  const float halfRoom = across * 0.5f - margin - kMiddleGap;
  // Beside the banner: each side strip within the room left of (or right of) its place.
  const float besideRoom = (size.x - kAdBannerWidth) * 0.5f - margin;

  Fit best;
  for (int t = 1; t <= lines; ++t)
    for (int v = 1; v <= lines; ++v) {
      float s = std::min({buttonSize, SizeAlong(tools, t, along), SizeAlong(views, v, along)});
      const int o = shown ? 1 : 0;  // the options strip's one line, beside the tools
      if (shown) s = std::min(s, SizeAlong(*shown, 1, along));
      if (keepMiddle) {
        // Every strip's depth, linear in s, within the room the middle leaves.
        const float fixed = static_cast<float>(2 + o) * 2.0f * padding +
                            static_cast<float>(t - 1 + v - 1 + o) * spacing;
        s = std::min(s, (acrossRoom - fixed) / static_cast<float>(t + v + o));
      } else {
        s = std::min({s, SizeAcross(t, halfRoom, o == 1), SizeAcross(v, halfRoom)});
      }
      if (room == BannerRoom::Beside)
        s = std::min({s, SizeAcross(t, besideRoom, o == 1), SizeAcross(v, besideRoom)});
      // Bigger buttons win; among sizes within a pixel, fewer lines.
      if (s > best.size + 1.0f) best = {s, t, v};
    }
  return best;
}

ToolbarLayout::Fit ToolbarLayout::LinesAtSmallest(glm::vec2 size, const Group* shown,
                                                  Fit fallback) const {
  // The buttons keep the smallest size: the fewest lines that hold every strip along the
  // window's short side at that size, so the strips run past the window across it, if at all,
  // never along it.
  const float along = landscape_ ? size.y : size.x;
  if (shown && SizeAlong(*shown, 1, along) < minButtonSize) return fallback;
  for (int total = 2; total <= 2 * mostLines; ++total)
    for (int t = 1; t <= mostLines && t < total; ++t) {
      const int v = total - t;
      if (v > mostLines) continue;
      if (SizeAlong(tools, t, along) >= minButtonSize &&
          SizeAlong(views, v, along) >= minButtonSize)
        return {fallback.size, t, v};
    }
  return fallback;
}

float ToolbarLayout::SizeAcross(int lines, float depth, bool withOptions) const {
  const auto l = static_cast<float>(lines);
  if (withOptions)  // the tools' lines, a spacing, then the options strip's line
    return (depth - 4.0f * padding - l * spacing) / (l + 1.0f);
  return (depth - 2.0f * padding - (l - 1.0f) * spacing) / l;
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
                               float shift, float inset) {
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
    offset = {atFarEdge ? -margin - inset : margin + inset, shift};
    stripSize = {depth, length};
  } else {
    // The tools go to the bottom, where a thumb rests; the others to the top.
    anchor = {0.5f, atFarEdge ? 0.0f : 1.0f};
    offset = {0.0f, atFarEdge ? margin + inset : -margin - shift - inset};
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
