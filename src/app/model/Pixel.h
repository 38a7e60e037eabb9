#pragma once
// One cell of a face: the view of one skin pixel on the 3D model, with its own quad mesh and
// renderer, and its place [i, j] in its face's grid. The colour is not the cell's: it lives in
// the character's SkinDocument. Painting tools and undo change it through ChangeColor (which
// writes the document); the cell shows a colour when the document's change notice reaches it
// (Show).
#include "app/core/SceneElement.h"
#include "app/document/SkinDocument.h"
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
  // A copy keeps the layer only; grid place, face and mesh are set when it joins a face.
  Pixel(const Pixel& other);

  int i = 0;  // column in the face's grid
  int j = 0;  // row in the face's grid
  BodyPart* parent = nullptr;
  bool isClothing = false;
  engine::Mesh* myMesh = nullptr;
  engine::MeshRenderer* myRenderer = nullptr;

  // The skin pixel this cell shows (file space, reversedPixel honoured); none for a cell
  // without a face, outside its face's grid, or on a face that lies outside the skin.
  SkinPoint SkinPixel() const;
  // The document's colour of SkinPixel(); a cell without a document gives what its mesh shows.
  Color GetColor() const;
  // Writes the colour into the document, which shows it on the cell (and on any view of that
  // pixel); a cell without a document only shows it.
  void ChangeColor(const Color& color);
  void RandomColor();
  // Clothing cells become transparent black; base cells opaque white.
  void Erase();
  // The view's half: colours all four vertices and draws the cell only at alpha >= 1. Called
  // by the character for the document's changes; nothing else should need it.
  void Show(const Color& color);

 protected:
  void OnCreate() override;

 private:
  SkinDocument* Document() const;
};

}  // namespace app
