#pragma once
// The outline of the hovered cell (HoverCell) on the 3D model: a thin frame just inside the
// cell's edges, dark at the edge and light inward, so it shows on white cells and on black
// ones alike, lifted a little off the cell toward the side it shows. It is four quads of its
// own (no collider, so the hit test never sees them) that are rewritten only when the hovered
// cell changes, and hidden while there is none. Made by BuildToolControllers with the tool
// box's hover; another view (a 2D one) follows the same HoverCell with a drawer of its own.
#include <array>

#include "engine/Component.h"

namespace engine {
class MeshRenderer;
class Mesh;
}  // namespace engine

namespace app {

class HoverCell;
class Pixel;

class HoverOutline : public engine::Component {
 public:
  // The frame's width, and how far it sits off the cell, in cell sizes.
  static constexpr float kWidth = 0.16f;
  static constexpr float kLift = 0.04f;

  // Makes the four quads under this object and follows `hover` from now on (it must outlive
  // this component).
  void Follow(HoverCell& hover);
  bool shown() const { return shown_; }
  // The four sides (world space), as last placed.
  const std::array<engine::Mesh*, 4>& sides() const { return meshes_; }

 private:
  void Show(const Pixel* cell);

  std::array<engine::MeshRenderer*, 4> renderers_{};
  std::array<engine::Mesh*, 4> meshes_{};
  bool shown_ = false;
};

}  // namespace app
