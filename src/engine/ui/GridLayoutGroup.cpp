/*
 * Places children in a grid of equal cells. SetLayoutIn gathers the children to place, GridSize
 * picks columns and rows from their number and the width, and AlignmentFractions decides how
 * leftover room is split.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Relies on TextAlign counting row by row, three to a row: value 5 gives 5 % 3 = 2 and 5 / 3 = 1,
// so {1.0, 0.5}.
glm::vec2 AlignmentFractions(TextAlign align) {
  const int i = static_cast<int>(align);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

glm::ivec2 GridLayoutGroup::GridSize(int count, float width) const {
  if (count <= 0) return {0, 0};
  const int fixed = std::max(constraintCount, 1);
  int columns;
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = fixed;
  } else if (constraint == GridConstraint::FixedRowCount) {
    columns = (count + fixed - 1) / fixed;
  } else {
    // n columns need only n - 1 gaps, hence the extra spacing: 320 wide, cells of 100 and gaps of
    // 10 give 330 / 110 = 3. The 0.001 keeps rounding from losing a column that just fits.
    const float free = width - padding.left - padding.right + spacing.x + 0.001f;
    const float step = cellSize.x + spacing.x;
    columns = step > 0.0f ? static_cast<int>(std::floor(free / step)) : count;
  }
  // At least 1 keeps the division below valid; at most count keeps empty columns out of the
  // block's width.
  columns = std::clamp(columns, 1, count);
  return {columns, (count + columns - 1) / columns};
}

void GridLayoutGroup::SetLayoutIn(const Rect& own) {
  std::vector<RectTransform*> cells;
  for (Transform* child : transform().children()) {
    GameObject& go = child->gameObject();
    if (!go.activeSelf()) continue;
    if (auto* rt = go.GetComponent<RectTransform>()) cells.push_back(rt);
  }
  const int count = static_cast<int>(cells.size());
  if (count == 0) return;
  const glm::ivec2 grid = GridSize(count, own.width);
  const glm::vec2 step = cellSize + spacing;
  const glm::vec2 block = glm::vec2(grid) * cellSize + glm::vec2(grid - 1) * spacing;
  const glm::vec2 room{own.width - padding.left - padding.right,
                       own.height - padding.top - padding.bottom};
  const glm::vec2 start =
      glm::vec2{padding.left, padding.top} + (room - block) * AlignmentFractions(childAlignment);
  for (int i = 0; i < count; ++i) {
    RectTransform& rt = *cells[static_cast<std::size_t>(i)];
    const glm::vec2 topLeft = start + glm::vec2(i % grid.x, i / grid.x) * step;
    rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
    rt.sizeDelta = cellSize;
    // The position is that of the pivot: a pivot of 0.5 in a cell of 100 adds 50.
    rt.anchoredPosition = topLeft + rt.pivot * cellSize;
  }
}

void GridLayoutGroup::SetLayoutNow() { SetLayoutIn(CanvasRectOf(gameObject())); }

}  // namespace engine::ui
