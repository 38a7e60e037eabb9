#pragma once
// One flat face of the 3D character: a width x height grid of cells showing the skin
// rectangle whose lower-left corner is (skinX, skinY) in skin space (rows from the BOTTOM; the
// document's file space is row 63 - skinY at that corner). The grid is built once, when the
// face first starts; it then joins the character's map of cells and shows the document.
// Cell [0, 0] sits at the face's origin; columns run along its local x, rows along its local
// y, 0.2 units apart. With reversedPixel the cell rows run opposite to the skin rows.
#include <vector>

#include "app/core/SceneElement.h"
#include "app/model/Pixel.h"
#include "app/model/SkinLayout.h"
#include "engine/Color.h"

namespace app {

class Character;
class Pixel;
using engine::Color;

class BodyPart : public SceneElement {
 public:
  int width = 0;
  int height = 0;
  int skinX = 0;
  int skinY = 0;
  Pixel* pixelPrefab = nullptr;
  bool isClothing = false;
  bool reversedPixel = false;
  Character* character = nullptr;  // taken at start
  // [column, row] as pixels[i * height + j]; empty until the grid is built.
  std::vector<Pixel*> pixels;

  bool HasPixelsData() const { return built_; }
  // Shows the document's colour on every cell.
  void RefreshSkinData();
  // Takes another place and size (an arm changing shape): transform, rectangle and width. A
  // built grid keeps the cells it was built with: columns past the new width are switched off
  // and come back when it grows again; a grid never grows past its build (logged, unchanged).
  // The caller rebuilds the character's cell map.
  void Reshape(const FaceLayout& layout);
  void PaintAllPixels(const Color& color);
  // Does nothing without a grid or outside it.
  void SetPixelColor(int i, int j, const Color& color);
  // The caller guarantees the grid exists and (i, j) lies in it.
  Pixel* GetPixel(int i, int j) const { return pixels[Index(i, j)]; }
  // The document's colour of cell (i, j); transparent black without a grid or outside it.
  Color GetPixelColor(int i, int j) const {
    if (pixels.empty() || !Inside(i, j)) return {};
    return pixels[Index(i, j)]->GetColor();
  }

 protected:
  void OnStart() override;

 private:
  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i * height + j); }
  bool Inside(int i, int j) const { return i >= 0 && j >= 0 && i < width && j < height; }
  void BuildGrid();
  bool built_ = false;
  std::vector<Pixel*> builtCells_;  // every cell built; `pixels` is its first width * height
  int builtWidth_ = 0;
};

}  // namespace app
