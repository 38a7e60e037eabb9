/*
 * Decides each frame whether the hovered button's hint shows, then draws it from the stored state.
 * A change of button restarts the rest clock and lifts the block that a press or touch sets;
 * enough rest makes the hint visible and records the pointer position. showTime and AppendDraw
 * read the button through a raw pointer between updates, so it must stay alive until Update is
 * given another or null.
 */
#include "engine/ui/Tooltip.h"

#include <algorithm>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

void Tooltip::Update(const Frame& f) {
  if (f.hovered != owner_) {
    owner_ = f.hovered;
    visible_ = blocked_ = false;
    restStart_ = f.now;
  }
  // Once pressed (or touched), the button keeps its hint hidden until the pointer leaves.
  if (f.pressed || f.touch) {
    visible_ = false;
    blocked_ = true;
  }
  if (!owner_ || blocked_ || owner_->tooltip.empty() || !owner_->IsActiveAndEnabled()) {
    visible_ = false;
    return;
  }
  // A hint already showing ignores movement, so it neither hides nor follows the pointer.
  if (visible_) return;
  // Movement restarts the wait before the elapsed time is tested: with a delay of 0.6, a last move
  // at 2.0 shows the hint from about 2.6.
  if (f.moved) restStart_ = f.now;
  if (f.now - restStart_ >= style.delay) {
    visible_ = true;
    anchor_ = f.pointer;
  }
}

std::optional<float> Tooltip::showTime() const {
  if (visible_ || blocked_ || !owner_ || owner_->tooltip.empty() || !owner_->IsActiveAndEnabled())
    return std::nullopt;
  return restStart_ + style.delay;
}

std::string Tooltip::text() const { return visible_ && owner_ ? owner_->tooltip : std::string(); }

void Tooltip::AppendDraw(glm::vec2 windowSize, DrawList& out) const {
  if (!visible_ || !owner_) return;
  const float scale = CanvasScaleOf(owner_->gameObject());
  const float fontPx = style.fontSize * scale;
  const float pad = style.padding * scale;
  const TextMetrics& metrics = CurrentTextMetrics();
  const std::string& s = owner_->tooltip;
  glm::vec2 textSize{0.0f};
  // The inclusive bound gives a trailing newline its own line, so "a\n" measures two. The last
  // line sets start to size + 1, which ends the loop.
  for (std::size_t start = 0; start <= s.size();) {
    std::size_t end = s.find('\n', start);
    if (end == std::string::npos) end = s.size();
    const glm::vec2 line =
        metrics.Measure(std::string_view(s).substr(start, end - start), fontPx, false);
    textSize.x = std::max(textSize.x, line.x);
    textSize.y += line.y;
    start = end + 1;
  }
  const glm::vec2 size = textSize + glm::vec2(2.0f * pad);
  // At scale 1, a pointer at y 590 with offset 22 and a tip 30 high would reach 642; in a window
  // 600 high it flips to 590 - 30 - 4 = 556.
  glm::vec2 pos = anchor_ + style.offset * scale;
  // Keep it in the window: flip above the pointer at the bottom, slide left at the right.
  if (pos.y + size.y > windowSize.y) pos.y = anchor_.y - size.y - 4.0f * scale;
  pos.x = std::min(pos.x, windowSize.x - size.x);
  // Clamping to zero comes last, so a tip larger than the window keeps its top-left corner in
  // view.
  pos = glm::max(pos, glm::vec2(0.0f));

  DrawRect back;
  back.rect = {pos.x, pos.y, size.x, size.y};
  back.color = style.background;
  constexpr int kSpritePx = 32;
  back.sprite = BuiltinSprite(BuiltinSpriteKind::RoundedRect, kSpritePx).get();
  back.slice = BuiltinSpriteBorder(BuiltinSpriteKind::RoundedRect, kSpritePx);
  // The sprite's corner radius is a quarter of its size.
  back.sliceScale = std::max(style.cornerRadius * scale, 0.5f) / (kSpritePx / 4.0f);
  // The largest slice scale at which opposite borders still fit side by side in the tip; a larger
  // one would make the corners overlap.
  const float fit = std::min(size.x / (back.slice.left + back.slice.right),
                             size.y / (back.slice.top + back.slice.bottom));
  back.sliceScale = std::min(back.sliceScale, fit);
  out.emplace_back(back);

  DrawText label;
  label.rect = {pos.x + pad, pos.y + pad, textSize.x, textSize.y};
  label.text = s;
  label.fontSize = fontPx;
  label.color = style.textColor;
  label.align = TextAlign::UpperLeft;
  out.emplace_back(std::move(label));
}

}  // namespace engine::ui
