/*
 * Switches the selector ring of a toolbar button on or off, and leaves a button without a ring
 * unchanged.
 */
#include "app/screens/toolbar/CircleButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace app {

void CircleButton::MarkSelected() {
  if (selectorRing) selectorRing->gameObject().SetActive(true);
}

void CircleButton::MarkDeselected() {
  if (selectorRing) selectorRing->gameObject().SetActive(false);
}

}  // namespace app
