#pragma once
// Where a UI object sits: a rectangle laid out inside its parent's rectangle. The two
// anchors pick a box in the parent (a single point when they are equal, so the rect keeps a
// fixed size; a band or the whole parent when they differ, so the rect stretches with it).
// The pivot is the point of the rect itself that is placed, and anchoredPosition is how far
// it sits from the box's point at the same fractions; sizeDelta is what the rect adds to the
// box's size. All of this is measured from the top-left, y growing downwards, like window
// pixels. Every object under a Canvas carries one (an object without one covers its parent's
// rect). The EventSystem lays out and draws from these; app code reads ScreenRect to place
// things.
//
// Spaces:
//   parent-normalised  anchorMin, anchorMax and pivot: (0, 0) is the parent rect's TOP-LEFT
//                      corner and (1, 1) its bottom-right (pivot: of this rect);
//   canvas units       anchoredPosition, sizeDelta, CanvasRect: window pixels divided by the
//                      canvas scale (Canvas::scale), x right and y DOWN, origin at the canvas's
//                      top-left, which is the window's top-left;
//   window pixels      ScreenRect and pointer positions, from the window's top-left.
//
// Layout rule (per axis): the anchors mark a box in the parent rect; the rect's size is the
// box's size plus sizeDelta; the pivot point sits anchoredPosition away from the point of the
// box at the pivot's fraction. With anchorMin == anchorMax the size is just sizeDelta; with
// anchors (0,0)-(1,1) and zero sizeDelta/anchoredPosition the rect equals the parent's.
#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
  VX_COPYABLE_COMPONENT(RectTransform)
 public:
  RectTransform() = default;

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};  // canvas units, y down
  glm::vec2 sizeDelta{100.0f, 100.0f};     // canvas units

  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Covers the parent's rect exactly.
  void StretchToFill() { SetInsets(0, 0, 0, 0); }
  // Covers the parent's rect less margins in canvas units, whatever the pivot.
  void SetInsets(float left, float top, float right, float bottom);
  // A fixed-size rect whose corner or edge point `anchorAndPivot` (e.g. (1, 0) = top-right)
  // sits `position` canvas units from the same point of the parent rect.
  void Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);

  // This rect in canvas units, given the parent's rect in canvas units.
  Rect RectIn(const Rect& parentCanvasRect) const;
  // This rect in canvas units, computed up the hierarchy (a root canvas covers its canvas).
  Rect CanvasRect() const;
  // This rect in window pixels.
  Rect ScreenRect() const;
  // Window pixels per canvas unit of the root canvas above (1 when there is none).
  float canvasScale() const;
  // The root canvas this object is drawn by, or null.
  Canvas* canvas() const;

  // A window-pixel point in canvas units from this rect's top-left corner.
  glm::vec2 ScreenToLocal(glm::vec2 windowPoint) const;
  // A window-pixel point as fractions of this rect: (0, 0) top-left, (1, 1) bottom-right;
  // not clamped, so drags past the edge read below 0 or above 1.
  glm::vec2 ScreenToNormalized(glm::vec2 windowPoint) const;
};

// Canvas-unit rect of any object: its root canvas's rect, or its RectTransform laid out in
// its parent's rect, or (no RectTransform) its parent's rect; the window at scale 1 when no
// canvas is above. The EventSystem's walk follows the same rule.
Rect CanvasRectOf(const GameObject& object);
// The same in window pixels, and the scale used (window pixels per canvas unit).
float CanvasScaleOf(const GameObject& object);
Rect ScreenRectOf(const GameObject& object);

Rect ScaleRect(const Rect& r, float scale);
// The overlap of two rects (zero size when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine::ui
