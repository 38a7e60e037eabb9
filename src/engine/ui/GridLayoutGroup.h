#pragma once
// Lays out its object's active children (those with a RectTransform) in a grid of equal
// cells, in child order, left to right then top to bottom: the palette's colour cells. It
// writes each child's anchors (top-left), size (cellSize) and position; the child's pivot is
// kept. The EventSystem applies it every time it walks the tree (each cast and each draw), so
// added, removed or hidden children reflow on their own; SetLayoutNow applies it at once for
// code that reads child rects before the next frame. All lengths are canvas units.
#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class GridConstraint {
  Flexible,          // as many columns as fit the width
  FixedColumnCount,  // constraintCount columns
  FixedRowCount,     // constraintCount rows
};

class GridLayoutGroup : public Component {
  VX_COPYABLE_COMPONENT(GridLayoutGroup)
 public:
  GridLayoutGroup() = default;

  Padding padding;
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f, 0.0f};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  // Where the block of cells sits in the padded rect when it does not fill it.
  TextAlign childAlignment = TextAlign::UpperLeft;

  // Columns and rows used for `count` cells in a rect `width` canvas units wide.
  glm::ivec2 GridSize(int count, float width) const;
  // Lays the children out in this object's rect `ownCanvasRect` (canvas units).
  void SetLayoutIn(const Rect& ownCanvasRect);
  void SetLayoutNow();
};

// Fractions of the free space before a block: x 0 / 0.5 / 1 for left / centre / right, y 0 /
// 0.5 / 1 for upper / middle / lower.
glm::vec2 AlignmentFractions(TextAlign align);

}  // namespace engine::ui
