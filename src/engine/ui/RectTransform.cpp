/*
 * Computes rects by climbing to a root canvas, or to the window when there is none, then applying
 * RectIn at each level on the way back down. Window-pixel rects are those results times the root
 * canvas's scale; pointer conversions divide by the same scale. Nothing is cached, so each call
 * walks the ancestors again and sees the current anchors and sizes.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void RectTransform::SetInsets(float left, float top, float right, float bottom) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {-(left + right), -(top + bottom)};
  // Offsets the pivot point so that the margins hold for any pivot. In a parent 200 wide with left
  // 10, right 30 and pivot 0.5, the width is 160 and the offset -10, so the pivot sits at 90 and
  // the left edge at 10.
  anchoredPosition = {(1.0f - pivot.x) * left - pivot.x * right,
                      (1.0f - pivot.y) * top - pivot.y * bottom};
}

void RectTransform::Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  anchoredPosition = position;
  sizeDelta = size;
}

Rect RectTransform::RectIn(const Rect& parent) const {
  const glm::vec2 origin{parent.x, parent.y};
  const glm::vec2 extent{parent.width, parent.height};
  const glm::vec2 boxMin = origin + anchorMin * extent;
  const glm::vec2 boxMax = origin + anchorMax * extent;
  const glm::vec2 size = boxMax - boxMin + sizeDelta;
  // With both anchors and the pivot at x = 1, a parent 200 wide, position -10 and size 50, the
  // pivot lands at 190 and the left edge at 140.
  const glm::vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  const glm::vec2 topLeft = pivotPoint - pivot * size;
  return {topLeft.x, topLeft.y, size.x, size.y};
}

Rect CanvasRectOf(const GameObject& object) {
  // A root canvas ends the recursion, so its own RectTransform and parents are ignored; any other
  // canvas is laid out like an ordinary object.
  if (const Canvas* c = object.GetComponent<Canvas>(); c && c->isRootCanvas())
    return {0.0f, 0.0f, c->size().x, c->size().y};
  Rect parent;
  if (const Transform* p = object.transform().parent()) {
    parent = CanvasRectOf(p->gameObject());
  } else if (World* w = object.worldIfAny()) {
    parent = {0.0f, 0.0f, static_cast<float>(w->screen().size.x),
              static_cast<float>(w->screen().size.y)};
  }
  const auto* rt = object.GetComponent<RectTransform>();
  return rt ? rt->RectIn(parent) : parent;
}

Rect RectTransform::CanvasRect() const { return CanvasRectOf(gameObject()); }

namespace {
Canvas* RootCanvasOf(const GameObject& object) {
  // The walk starts at the object itself, so a root canvas finds itself.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return c;
  return nullptr;
}
}  // namespace

float CanvasScaleOf(const GameObject& object) {
  const Canvas* c = RootCanvasOf(object);
  return c ? c->scale() : 1.0f;
}

Rect ScreenRectOf(const GameObject& object) {
  return ScaleRect(CanvasRectOf(object), CanvasScaleOf(object));
}

Canvas* RectTransform::canvas() const { return RootCanvasOf(gameObject()); }
float RectTransform::canvasScale() const { return CanvasScaleOf(gameObject()); }
Rect RectTransform::ScreenRect() const { return ScreenRectOf(gameObject()); }

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 windowPoint) const {
  const Rect r = CanvasRect();
  // The rect is in canvas units, so the point is scaled before the subtraction: at scale 2, window
  // x 300 against a rect at x 100 gives 50.
  return windowPoint / canvasScale() - glm::vec2{r.x, r.y};
}

glm::vec2 RectTransform::ScreenToNormalized(glm::vec2 windowPoint) const {
  const Rect r = CanvasRect();
  const glm::vec2 local = windowPoint / canvasScale() - glm::vec2{r.x, r.y};
  // An axis of zero size yields 0 instead of a division by zero.
  return {r.width != 0.0f ? local.x / r.width : 0.0f, r.height != 0.0f ? local.y / r.height : 0.0f};
}

Rect ScaleRect(const Rect& r, float scale) {
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rects that do not meet give a negative difference, clamped here: spans 0 to 10 and 20 to 30
  // give width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine::ui
