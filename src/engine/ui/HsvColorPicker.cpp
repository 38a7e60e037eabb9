/*
 * Converts between RGB and HSV and runs a picker built on both. The picker holds its state twice:
 * color_ is what it reports, hsv_ is what places the handles and paints the square. SetColor
 * derives hsv_ from color_, while a drag goes the other way, from pointer to hsv_ to color_. Both
 * end in UpdateParts, which repaints the square if the hue moved and re-anchors the handles.
 * Create has to wire the parts before any of this shows.
 */
#include "engine/ui/HsvColorPicker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace engine::ui {

namespace {

// NaN reads as 0, so a bad colour from outside never reaches a layout as NaN.
float Unit(float x) { return x == x ? std::clamp(x, 0.0f, 1.0f) : 0.0f; }

// `unit` is already in 0..1 here; adding a half and truncating rounds without lround's cost,
// which is most of a square's fill.
std::uint8_t Byte(float unit) { return static_cast<std::uint8_t>(unit * 255.0f + 0.5f); }

// A ring handle with a dark outline under a white one, visible on light and dark colours.
RectTransform& MakeHandle(World& world, GameObject& part, float size) {
  GameObject& outer = CreateImage(world, part, "Handle", BuiltinSprite(BuiltinSpriteKind::Ring, 64),
                                  {0.0f, 0.0f, 0.0f, 0.55f});
  outer.GetComponent<Image>()->raycastTarget = false;
  auto& rt = *outer.GetComponent<RectTransform>();
  // The dark ring is 4 larger and the white one is inset by 2 on each side, so a size of 22 gives
  // rings of 26 and 22. The white ring is a child of the dark one, so moving the returned rect
  // moves both.
  rt.sizeDelta = {size + 4.0f, size + 4.0f};
  GameObject& inner =
      CreateImage(world, outer, "Ring", BuiltinSprite(BuiltinSpriteKind::Ring, 64), {1, 1, 1, 1});
  inner.GetComponent<Image>()->raycastTarget = false;
  inner.GetComponent<RectTransform>()->SetInsets(2.0f, 2.0f, 2.0f, 2.0f);
  return rt;
}

// One column, hue 0 in the top row (image rows run bottom-up).
std::shared_ptr<::engine::Image> MakeHueSprite() {
  const int n = HsvColorPicker::kHueTexels;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * 4);
  for (int y = 0; y < n; ++y) {
    // Samples at the texel's centre: row 0, at the bottom, gets 1 - 0.5 / 256 = 0.998 and row 255
    // gets 0.002.
    const float hue = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
    const Color c = HsvToRgb({hue, 1.0f, 1.0f});
    std::uint8_t* p = &px[static_cast<std::size_t>(y) * 4];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = 255;
  }
  auto img = std::make_shared<::engine::Image>();
  img->Assign(1, n, std::move(px));
  return img;
}

}  // namespace

// Does no clamping of its own, so SetColor passes it channels already brought into 0..1.
Hsv RgbToHsv(const Color& c) {
  const float r = c.r, g = c.g, b = c.b;
  const float max = std::max({r, g, b}), min = std::min({r, g, b});
  const float delta = max - min;
  Hsv out;
  out.v = max;
  out.s = max > 0.0f ? delta / max : 0.0f;
  if (delta > 0.0f) {
    float h;
    // The largest channel picks the third of the colour wheel and the other two give the offset in
    // it, in sixths of a turn. Blue (0, 0, 1) gives 4 + 0 = 4, then 4 / 6 = 0.667.
    if (max == r)
      h = (g - b) / delta;
    else if (max == g)
      h = 2.0f + (b - r) / delta;
    else
      h = 4.0f + (r - g) / delta;
    h /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which wraps to
    // 0.917.
    if (h < 0.0f) h += 1.0f;
    out.h = h;
  }
  return out;
}

Color HsvToRgb(const Hsv& hsv, float alpha) {
  // Subtracting the floor wraps negative hues too: -0.25 becomes 0.75. A NaN hue reads as red.
  float h = hsv.h == hsv.h ? hsv.h - std::floor(hsv.h) : 0.0f;
  const float s = Unit(hsv.s), v = Unit(hsv.v);
  h *= 6.0f;
  // The modulo catches a tiny negative hue that rounds up to a full 1 after wrapping: 6 goes back
  // to sector 0 instead of reaching the default case.
  const int sector = static_cast<int>(h) % 6;
  const float f = h - static_cast<float>(static_cast<int>(h));
  // p is the lowest channel, q falls and t rises across a sector. Hue 0.5 at full saturation and
  // value gives sector 3 with f = 0, so p = 0, q = 1 and the result is cyan (0, 1, 1).
  const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

HsvColorPicker& HsvColorPicker::Create(World& world, GameObject& parent, std::string name,
                                       float hueBarWidth, float gap, float handleSize) {
  GameObject& root = world.CreateObject(std::move(name), &parent);
  root.SetLayer(kUiLayer);
  // The default size leaves a 300 by 300 square: with the default lengths the width is 300 + 14 +
  // 28 = 342, and the square's right inset takes 42 of it.
  root.AddComponent<RectTransform>().sizeDelta = {300.0f + gap + hueBarWidth, 300.0f};
  auto& picker = root.AddComponent<HsvColorPicker>();

  GameObject& square = CreateImage(world, root, "SaturationValue", nullptr);
  square.GetComponent<RectTransform>()->SetInsets(0.0f, 0.0f, hueBarWidth + gap, 0.0f);
  picker.square_ = square.GetComponent<Image>();
  picker.squareSprite_ = std::make_shared<::engine::Image>();
  // The Image shares this sprite object, so FillSquare can replace the pixels in place without
  // assigning the sprite again.
  picker.square_->sprite = picker.squareSprite_;
  picker.squareHandle_ = &MakeHandle(world, square, handleSize);

  GameObject& bar = CreateImage(world, root, "Hue", MakeHueSprite());
  auto& barRect = *bar.GetComponent<RectTransform>();
  barRect.SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
  // Anchored to the right edge with its pivot there, the bar grows leftwards; the zero height in
  // sizeDelta means exactly the parent's height.
  barRect.pivot = {1.0f, 0.5f};
  barRect.anchoredPosition = {0.0f, 0.0f};
  barRect.sizeDelta = {hueBarWidth, 0.0f};
  picker.bar_ = bar.GetComponent<Image>();
  picker.barHandle_ = &MakeHandle(world, bar, hueBarWidth + 6.0f);

  picker.UpdateParts();
  return picker;
}

void HsvColorPicker::SetColor(const Color& c) {
  color_ = c;
  // Only the handles use the clamped copy; color_ keeps the values as they were given.
  const Color safe{Unit(c.r), Unit(c.g), Unit(c.b), 1.0f};
  const Hsv next = RgbToHsv(safe);
  // Keep what the colour does not define, so the handles stay put for greys and black.
  if (next.v > 0.0f) {
    // A grey such as (0.5, 0.5, 0.5) has saturation 0, so only s and v change and a hue of 0.6
    // stays 0.6. Black changes v alone.
    if (next.s > 0.0f) hsv_.h = next.h;
    hsv_.s = next.s;
  }
  hsv_.v = next.v;
  UpdateParts();
}

void HsvColorPicker::Refresh() {
  UpdateParts();
  onColorChanged.Invoke(color_);
}

// Climbs from the object hit to the square or the bar, so a child of a part counts as that part.
// Reaching the control itself, the top of the tree or a null hit gives None.
HsvColorPicker::Part HsvColorPicker::PartUnder(const GameObject* hit) const {
  while (hit && hit != &gameObject()) {
    if (square_ && hit == &square_->gameObject()) return Part::SaturationValue;
    if (bar_ && hit == &bar_->gameObject()) return Part::Hue;
    const Transform* parent = hit->transform().parent();
    hit = parent ? &parent->gameObject() : nullptr;
  }
  return Part::None;
}

void HsvColorPicker::OnPointerDown(const PointerEventData& e) {
  // The part is chosen once per press and kept until release, so a drag that leaves the square for
  // the bar still moves the square's handle. A press in the gap chooses None, and DragTo then
  // changes and raises nothing.
  dragging_ = PartUnder(e.hitObject);
  DragTo(e.position);
}

void HsvColorPicker::OnDrag(const PointerEventData& e) { DragTo(e.position); }

void HsvColorPicker::OnPointerUp(const PointerEventData&) { dragging_ = Part::None; }

void HsvColorPicker::DragTo(glm::vec2 windowPoint) {
  if (dragging_ == Part::SaturationValue) {
    const glm::vec2 n =
        square_->gameObject().GetComponent<RectTransform>()->ScreenToNormalized(windowPoint);
    hsv_.s = Unit(n.x);
    // Normalised y runs down while value runs up: a pointer at or above the top edge gives value
    // 1.
    hsv_.v = 1.0f - Unit(n.y);
  } else if (dragging_ == Part::Hue) {
    const glm::vec2 n =
        bar_->gameObject().GetComponent<RectTransform>()->ScreenToNormalized(windowPoint);
    hsv_.h = Unit(n.y);
  } else {
    return;
  }
  // hsv_ is not computed back from the colour, so dragging value down to black and up again keeps
  // hue and saturation.
  color_ = HsvToRgb(hsv_, color_.a);
  UpdateParts();
  // Raised last, so listeners find the colour and the handles already in step. A listener may call
  // SetColor without looping, as that raises nothing.
  onColorChanged.Invoke(color_);
}

void HsvColorPicker::UpdateParts() {
  // An exact comparison is enough, because squareHue_ is a copy of the hue last painted. Its
  // initial -1 differs from the starting hue 0, which makes Create's call paint the first square.
  if (squareSprite_ && hsv_.h != squareHue_) FillSquare(hsv_.h);
  // Handles sit on their part's parent-normalised point (y down), whatever its size.
  if (squareHandle_) {
    const glm::vec2 at{Unit(hsv_.s), 1.0f - Unit(hsv_.v)};
    squareHandle_->SetAnchors(at, at);
    squareHandle_->anchoredPosition = {0.0f, 0.0f};
  }
  if (barHandle_) {
    const glm::vec2 at{0.5f, Unit(hsv_.h)};
    barHandle_->SetAnchors(at, at);
    barHandle_->anchoredPosition = {0.0f, 0.0f};
  }
}

void HsvColorPicker::FillSquare(float hue) {
  // Each pixel is value * lerp(white, hue colour, saturation): three multiplies a channel.
  const int n = kSquareTexels;
  const Color pure = HsvToRgb({hue, 1.0f, 1.0f});
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
  // Dividing by n - 1 lets the last column and row reach exactly 1, so the top right texel is the
  // pure hue and the left column has no tint.
  const float last = static_cast<float>(n - 1);
  for (int y = 0; y < n; ++y) {
    const float v = static_cast<float>(y) / last;  // image rows bottom-up: black at the bottom
    std::uint8_t* row = &px[static_cast<std::size_t>(y) * n * 4];
    for (int x = 0; x < n; ++x) {
      const float s = static_cast<float>(x) / last;
      std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      p[0] = Byte(v * (1.0f - s + s * pure.r));
      p[1] = Byte(v * (1.0f - s + s * pure.g));
      p[2] = Byte(v * (1.0f - s + s * pure.b));
      p[3] = 255;
    }
  }
  squareSprite_->Assign(n, n, std::move(px));
  squareHue_ = hue;
}

}  // namespace engine::ui
