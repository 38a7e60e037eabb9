#pragma once
// A rectangle of colour, or a sprite tinted by the colour: panels, backdrops, icons, the
// progress bar (fillAmount), the colour cells. Not to be confused with engine::Image, the
// pixel store it shows as its sprite.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {
class Image;
}

namespace engine::ui {

class Image : public Graphic {
  VX_COPYABLE_COMPONENT(Image)
 public:
  Image() = default;

  // Null draws plain colour. Shared: copies of a widget show the same pixels.
  std::shared_ptr<::engine::Image> sprite;
  // The left part of the rect drawn, 0..1 (a horizontal fill from the left).
  float fillAmount = 1.0f;
  // Shrinks the drawn rect to the sprite's aspect ratio, centred in the object's rect.
  bool preserveAspect = false;
  // Nine-slice borders in sprite pixels (empty stretches the whole sprite), drawn at
  // pixelsPerUnit sprite pixels per canvas unit.
  SliceBorder sliceBorder;
  float pixelsPerUnit = 1.0f;

  // The rect drawn for an object rect (window pixels): preserveAspect applied.
  Rect DrawnRect(const Rect& screenRect) const;
  void AppendDraw(const Rect& screenRect, float scale, DrawList& out) const override;
};

}  // namespace engine::ui
