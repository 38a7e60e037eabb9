#pragma once
// One cell of a face: the colour of one skin pixel on the 3D model, its own quad mesh and
// renderer, and its place [i, j] in its face's grid. Painting tools, undo and the face's
// refresh change it through ChangeColor only.
#include "app/core/SceneElement.h"
#include "engine/Color.h"
#include "engine/Pool.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace app {

class BodyPart;
using engine::Color;

class Pixel : public SceneElement {
  VX_COPYABLE_COMPONENT(Pixel)
  VX_POOLED(Pixel)

 public:
  Pixel() = default;
  // A copy keeps the colours only; grid place, face and mesh are set when it joins a face.
  Pixel(const Pixel& other);

  float r = 0, g = 0, b = 0, a = 0;
  int i = 0;  // column in the face's grid
  int j = 0;  // row in the face's grid
  BodyPart* parent = nullptr;
  bool isClothing = false;
  engine::Mesh* myMesh = nullptr;
  engine::MeshRenderer* myRenderer = nullptr;

  Color GetColor() const { return {r, g, b, a}; }
  // Stores the colour, colours all four vertices, and draws the cell only at alpha >= 1.
  void ChangeColor(const Color& color);
  void RandomColor();
  // Clothing cells become transparent black; base cells opaque white.
  void Erase();

 protected:
  void OnCreate() override;
};

}  // namespace app
