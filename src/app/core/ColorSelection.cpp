/*
 * Stores the new colour before notifying, so listeners already see it in current().
 */
#include "app/core/ColorSelection.h"

namespace app {

void ColorSelection::Set(const Color& color, ColorOrigin origin) {
  current_ = color;
  changed.Invoke(current_, origin);
}

}  // namespace app
