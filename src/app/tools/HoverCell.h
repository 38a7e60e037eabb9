#pragma once
// The cell under the pointer, or none: what the cell tools' hit test found this frame. The
// cell tool that is on sets it once per frame (none while the pointer is over the interface,
// a covering screen is open or the tools may not act), and the tool box clears it while the
// mode that is on is not a cell tool (the camera's rotate). Views that outline the cell
// (HoverOutline on the model) follow `changed`, which is raised only when the cell changes, so
// a still pointer costs them nothing. Owned by the tool box (ToolBox::hover()).
#include "engine/ui/UiEvent.h"

namespace app {

class Pixel;

class HoverCell {
 public:
  Pixel* cell() const { return cell_; }
  // Makes `cell` (null: none) the hovered one; true, after raising `changed`, when it was
  // another.
  bool Set(Pixel* cell) {
    if (cell == cell_) return false;
    cell_ = cell;
    changed.Invoke(cell_);
    return true;
  }

  engine::ui::UiEvent<Pixel*> changed;

 private:
  Pixel* cell_ = nullptr;
};

}  // namespace app
