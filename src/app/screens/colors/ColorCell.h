#pragma once
// One cell of the palette screen: an image tinted with the cell's colour and a button. A tap
// makes the colour the editor's current colour, closes the palette and brings the picker
// screen to the same colour. ColorGrid makes every cell as a copy of a template cell and
// colours it with SetColor.
#include "app/core/SceneElement.h"
#include "engine/Color.h"

namespace app {

using engine::Color;

class ColorCell : public SceneElement {
  VX_COPYABLE_COMPONENT(ColorCell)
 public:
  ColorCell() = default;

  // Stores the colour and tints the cell's own image with it.
  void SetColor(const Color& c);
  const Color& GetColor() const { return color; }
  // The cell's button. No click sound.
  void ClickCell();

 protected:
  ColorCell(const ColorCell&) = default;
  // Listens to the button on its own object: a copied button starts without listeners, so
  // every cell, the copies included, connects its own.
  void OnCreate() override;

 private:
  Color color{};
};

}  // namespace app
