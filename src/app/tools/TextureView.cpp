#include "app/tools/TextureView.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/tools/ToolBox.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace ui = engine::ui;

namespace {

// The view's colours: its backdrop, a pixel no face uses, the checkerboard's two squares, the
// grid and the faces' outlines.
constexpr engine::Color kBackdrop{0.12f, 0.13f, 0.15f, 1.0f};
constexpr engine::Color kUnused{0.30f, 0.30f, 0.32f, 1.0f};
constexpr engine::Rgba8 kCheckLight{200, 200, 200, 255};
constexpr engine::Rgba8 kCheckDark{150, 150, 150, 255};
constexpr engine::Color kGrid{1.0f, 1.0f, 1.0f, 0.16f};
constexpr engine::Color kOutline{0.0f, 0.0f, 0.0f, 0.65f};
constexpr engine::Color kHoverEdge{0.05f, 0.05f, 0.05f, 1.0f};  // against light pixels
constexpr engine::Color kHoverInner{1.0f, 1.0f, 1.0f, 1.0f};    // against dark ones
// How much of a hidden face's colour gives way to the unused grey.
constexpr float kDim = 0.6f;
// Squares of the checkerboard per skin pixel, along each side.
constexpr int kChecks = 2;

bool FaceShown(const BodyPart* face) { return face && face->gameObject().activeInHierarchy(); }

SkinRect Union(const SkinRect& a, const SkinRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width);
  const int y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TextureView::Place TextureView::Fit(const ui::Rect& room, glm::vec2 window) {
  Place p;
  const bool landscape = window.x >= window.y;
  // Whole pixels, so that every square of the skin has the same size on screen.
  const float x = std::floor(room.x), y = std::floor(room.y);
  const float w = std::floor(room.x + room.width) - x, h = std::floor(room.y + room.height) - y;
  if (landscape) {
    const float half = std::floor(w * 0.5f);
    p.area = {x + w - half, y, half, h};
    p.model = {0.0f, 0.0f, p.area.x, window.y};
  } else {
    const float half = std::floor(h * 0.5f);
    p.area = {x, y + h - half, w, half};
    p.model = {0.0f, 0.0f, window.x, p.area.y};
  }
  const float side = std::min(p.area.width, p.area.height);
  p.fitScale = side > 0.0f ? static_cast<int>(side) / kSize : 0;
  return p;
}

void TextureView::OnStart() {
  character_ = scene().view ? scene().view->character : nullptr;
  tools_ = scene().controller ? scene().controller->tools : nullptr;
  checker_.Reinitialize(kSize * kChecks, kSize * kChecks);
  for (int y = 0; y < kSize * kChecks; ++y)
    for (int x = 0; x < kSize * kChecks; ++x)
      checker_.SetPixel8(x, y, ((x + y) & 1) ? kCheckDark : kCheckLight);
  if (character_)
    character_->document().AddListener(
        [dirty = dirty_](const SkinRect& changed) { *dirty = Union(*dirty, changed); });
  Update();
}

void TextureView::Toggle() {
  wanted_ = !wanted_;
  if (character_) Update();  // started: the widget and the camera follow in this frame
}

SkinPoint TextureView::PixelAt(glm::vec2 p) const {
  if (!shown() || scale_ <= 0 || !place_.area.Contains(p.x, p.y)) return {};
  const int x = static_cast<int>(std::floor((p.x - origin_.x) / static_cast<float>(scale_)));
  const int y = static_cast<int>(std::floor((p.y - origin_.y) / static_cast<float>(scale_)));
  if (!SkinDocument::Inside(x, y)) return {};
  return {x, y};
}

bool TextureView::Covers(glm::vec2 p) const {
  if (!shown() || !widget || !widget->activeInHierarchy() || !place_.area.Contains(p.x, p.y))
    return false;
  // Only where the view is the top of the interface: a screen or a strip over it keeps the
  // pointer.
  ui::EventSystem* events = ui::EventSystem::Of(world());
  if (!events) return true;
  static thread_local std::vector<ui::RaycastResult> hits;
  events->RaycastAll(p, hits);
  return !hits.empty() && hits.front().gameObject == widget;
}

Pixel* TextureView::CellUnder(glm::vec2 p) const {
  const SkinPoint at = PixelAt(p);
  if (!at.valid() || !character_) return nullptr;
  Pixel* cell = character_->CellAt(at.x, at.y);
  // As on the model, a hidden face's cell cannot be reached.
  return cell && FaceShown(cell->parent) ? cell : nullptr;
}

bool TextureView::TakesGestures(glm::vec2 p) const { return panning_ || Covers(p); }

void TextureView::Update() {
  Layout();
  Gestures();
  // A face shown or hidden (the clothing switch, the body-parts viewer) or an arm reshaped
  // changes the picture without a pixel changing.
  std::vector<bool> faces = ShownFaces();
  if (faces != faces_) {
    faces_ = std::move(faces);
    *dirty_ = SkinDocument::kWhole;
    outlines_ = character_ ? OutlineLines(character_->bodyParts) : std::vector<OutlineLine>{};
  }
  // Composed only while shown: a hidden view gathers the changes and costs nothing.
  if (shown() && !dirty_->empty()) {
    Compose(*dirty_);
    *dirty_ = {};
  }
}

void TextureView::Layout() {
  const glm::ivec2 size = world().screen().size;
  const glm::vec2 window(static_cast<float>(size.x), static_cast<float>(size.y));
  const ui::Rect whole{0.0f, 0.0f, window.x, window.y};
  const Place before = place_;
  place_ = Fit(room ? room() : whole, window);
  // A new layout fits anew: the scale that fits, centred.
  if (!(place_.area == before.area) || place_.fitScale != before.fitScale || scale_ == 0) {
    scale_ = std::max(place_.fitScale, kMinScale);
    Centre();
  }
  if (widget) {
    if (widget->activeSelf() != shown()) widget->SetActive(shown());
    if (auto* rect = widget->GetComponent<ui::RectTransform>()) {
      const auto* canvas =
          widget->transform().parent()
              ? widget->transform().parent()->gameObject().GetComponent<ui::Canvas>()
              : nullptr;
      const float k = canvas ? canvas->scale() : 1.0f;
      rect->Place({0.0f, 0.0f}, {place_.area.x / k, place_.area.y / k},
                  {place_.area.width / k, place_.area.height / k});
    }
  }
  // The model is framed for what the view leaves.
  if (engine::Camera* camera = world().mainCamera()) {
    const glm::vec4 viewport =
        shown() ? glm::vec4(place_.model.x, place_.model.y, place_.model.width, place_.model.height)
                : glm::vec4(0.0f);
    if (camera->viewport != viewport) camera->viewport = viewport;
  }
}

void TextureView::Centre() {
  const float side = static_cast<float>(kSize * scale_);
  origin_ = {std::floor(place_.area.x + (place_.area.width - side) * 0.5f),
             std::floor(place_.area.y + (place_.area.height - side) * 0.5f)};
}

void TextureView::StepScale(int steps, glm::vec2 about) {
  const int next = std::clamp(scale_ + steps, kMinScale, kMaxScale);
  if (next == scale_) return;
  // The pixel under the pointer stays under it.
  const float k = static_cast<float>(next) / static_cast<float>(scale_);
  origin_ = {std::floor(about.x - (about.x - origin_.x) * k),
             std::floor(about.y - (about.y - origin_.y) * k)};
  scale_ = next;
}

void TextureView::Gestures() {
  const engine::Input& input = world().input();
  const glm::vec2 at = input.pointerPosition();
  if (!shown()) {
    panning_ = false;
    return;
  }
  if (input.wheel() != 0.0f && Covers(at)) StepScale(input.wheel() > 0.0f ? 1 : -1, at);
  const bool held = input.GetMouseButton(engine::MouseButton::Right) ||
                    input.GetMouseButton(engine::MouseButton::Middle);
  const bool pressed = input.GetMouseButtonDown(engine::MouseButton::Right) ||
                       input.GetMouseButtonDown(engine::MouseButton::Middle);
  if (!held) panning_ = false;
  if (pressed && Covers(at)) {
    panning_ = true;
  } else if (panning_) {
    origin_ += glm::vec2(input.GetAxis("Mouse X"), -input.GetAxis("Mouse Y")) /
               engine::Input::kAxisPerPixel;
    origin_ = glm::floor(origin_ + 0.5f);
  }
  // Some of the skin stays in sight, however far it is dragged.
  const float side = static_cast<float>(kSize * scale_), keep = static_cast<float>(4 * scale_);
  origin_.x = std::clamp(origin_.x, place_.area.x + keep - side,
                         std::max(place_.area.x + place_.area.width - keep, place_.area.x));
  origin_.y = std::clamp(origin_.y, place_.area.y + keep - side,
                         std::max(place_.area.y + place_.area.height - keep, place_.area.y));
}

std::vector<bool> TextureView::ShownFaces() const {
  std::vector<bool> out;
  if (!character_) return out;
  out.reserve(character_->bodyParts.size() + 1);
  for (const BodyPart* face : character_->bodyParts) out.push_back(FaceShown(face));
  out.push_back(character_->armShape() == ArmShape::Slim);
  return out;
}

void TextureView::Compose(const SkinRect& rect) {
  if (!character_) return;
  const SkinDocument& doc = character_->document();
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.width, kSize), y1 = std::min(rect.y + rect.height, kSize);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Pixel* cell = character_->CellAt(x, y);
      engine::Color c = kUnused;
      if (cell) {
        c = doc.Get(x, y);
        if (!FaceShown(cell->parent)) {
          c.r += (kUnused.r - c.r) * kDim;
          c.g += (kUnused.g - c.g) * kDim;
          c.b += (kUnused.b - c.b) * kDim;
        }
      }
      image_.SetPixel(x, kSize - 1 - y, c);  // image rows count from the bottom
    }
  composedOnce_ = true;
}

std::vector<TextureView::OutlineLine> TextureView::OutlineLines(
    const std::vector<BodyPart*>& faces) {
  std::vector<OutlineLine> lines;
  for (const BodyPart* face : faces) {
    if (!face || face->width <= 0 || face->height <= 0) continue;
    // The face's rectangle in file space: its skin rows count from the bottom.
    const int x0 = face->skinX, x1 = face->skinX + face->width;
    const int y0 = kSize - face->skinY - face->height, y1 = kSize - face->skinY;
    lines.push_back({OutlineLine::kTop, y0, x0, x1});
    lines.push_back({OutlineLine::kBottom, y1, x0, x1});
    lines.push_back({OutlineLine::kLeft, x0, y0, y1});
    lines.push_back({OutlineLine::kRight, x1, y0, y1});
  }
  // Lines on one side and one row or column that meet end to start become one. Lines that
  // overlap stay apart: their shared pixels are under both.
  std::sort(lines.begin(), lines.end(), [](const OutlineLine& a, const OutlineLine& b) {
    return std::tie(a.side, a.at, a.from, a.to) < std::tie(b.side, b.at, b.from, b.to);
  });
  std::vector<OutlineLine> joined;
  for (const OutlineLine& line : lines) {
    if (!joined.empty() && joined.back().side == line.side && joined.back().at == line.at &&
        joined.back().to == line.from)
      joined.back().to = line.to;
    else
      joined.push_back(line);
  }
  return joined;
}

void TextureView::AppendDraw(ui::DrawList& out) const {
  if (!shown() || !composedOnce_) return;
  const ui::Rect& area = place_.area;
  const float s = static_cast<float>(scale_), side = s * static_cast<float>(kSize);
  out.emplace_back(ui::PushClip{area});
  out.emplace_back(ui::DrawRect{area, kBackdrop});
  const ui::Rect skin{origin_.x, origin_.y, side, side};
  ui::DrawRect checker{skin};
  checker.sprite = &checker_;
  out.emplace_back(checker);
  ui::DrawRect picture{skin};
  picture.sprite = &image_;
  out.emplace_back(picture);
  if (scale_ >= kGridScale)
    for (int k = 1; k < kSize; ++k) {
      const float at = s * static_cast<float>(k);
      out.emplace_back(ui::DrawRect{{origin_.x + at, origin_.y, 1.0f, side}, kGrid});
      out.emplace_back(ui::DrawRect{{origin_.x, origin_.y + at, side, 1.0f}, kGrid});
    }
  for (const OutlineLine& line : outlines_) {
    const float at = s * static_cast<float>(line.at), from = s * static_cast<float>(line.from);
    const float length = s * static_cast<float>(line.to - line.from);
    ui::Rect r;
    switch (line.side) {
      case OutlineLine::kTop:
        r = {origin_.x + from, origin_.y + at, length, 1.0f};
        break;
      case OutlineLine::kBottom:
        r = {origin_.x + from, origin_.y + at - 1.0f, length, 1.0f};
        break;
      case OutlineLine::kLeft:
        r = {origin_.x + at, origin_.y + from, 1.0f, length};
        break;
      case OutlineLine::kRight:
        r = {origin_.x + at - 1.0f, origin_.y + from, 1.0f, length};
        break;
    }
    out.emplace_back(ui::DrawRect{r, kOutline});
  }
  // The cell under the pointer, as on the model: a dark ring with a light one inside.
  if (const Pixel* hovered = tools_ ? tools_->hover().cell() : nullptr) {
    const SkinPoint p = hovered->SkinPixel();
    if (p.valid()) {
      const float w = std::max(1.0f, std::floor(s / 6.0f));
      const glm::vec2 at = origin_ + glm::vec2(p.x, p.y) * s;
      const auto ring = [&out](glm::vec2 corner, float length, float width, engine::Color c) {
        out.emplace_back(ui::DrawRect{{corner.x, corner.y, length, width}, c});
        out.emplace_back(ui::DrawRect{{corner.x, corner.y + length - width, length, width}, c});
        out.emplace_back(ui::DrawRect{{corner.x, corner.y, width, length}, c});
        out.emplace_back(ui::DrawRect{{corner.x + length - width, corner.y, width, length}, c});
      };
      ring(at - glm::vec2(w), s + 2.0f * w, w, kHoverEdge);
      ring(at, s, w, kHoverInner);
    }
  }
  out.emplace_back(ui::PopClip{});
}

}  // namespace app
