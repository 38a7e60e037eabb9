#include "app/tools/PencilController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/core/RootController.h"
#include "app/model/BodyPart.h"
#include "app/model/Pixel.h"
#include "app/screens/colors/ColorController.h"
#include "engine/Log.h"

namespace app {

namespace {

// A float as its shortest text that reads back to the same value ("0.5", "-0.33333334", "1").
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The cell at (i, j) of the face's grid; a place outside the grid (or a hole in it) is a
// failure of this one step of a run, not of the stroke.
Pixel& CellAt(const BodyPart& face, int i, int j) {
  if (i < 0 || j < 0 || i >= face.width || j >= face.height || face.pixels.empty())
    throw std::out_of_range("cell outside the face's grid");
  Pixel* cell = face.GetPixel(i, j);
  if (!cell) throw std::out_of_range("no cell at this place of the face's grid");
  return *cell;
}

}  // namespace

void PencilController::OnStart() {
  PaintTool::OnStart();
  color = root ? root->color : nullptr;
}

void PencilController::Apply(Pixel& hit) {
  if (color) SmartPaint(&hit);
}

bool PencilController::OnRelease() {
  // Also over the toolbar: a later press on the same face is never joined to a cell of the
  // stroke that ended there.
  lastPixelPainted = nullptr;
  return true;
}

void PencilController::SmartPaint(Pixel* pixel) {
  // Cells live as long as the scene, so a remembered cell is gone only when none is set.
  Pixel* last = lastPixelPainted;
  if (last && last != pixel && last->parent && last->parent == pixel->parent) {
    const BodyPart& face = *pixel->parent;
    const int di = pixel->i - last->i;
    const int dj = pixel->j - last->j;
    const int steps = std::max(std::abs(di), std::abs(dj));
    // Single precision on purpose: the minor axis is rounded from these exact floats, half
    // to even, so which cell a step lands on does not depend on the platform.
    const float stepI = static_cast<float>(di) / static_cast<float>(steps);
    const float stepJ = static_cast<float>(dj) / static_cast<float>(steps);
    // Step 0 repaints the remembered cell; the walk stops one short of `pixel`.
    for (int k = 0; k < steps; ++k) {
      const float fi = stepI * static_cast<float>(k);
      const float fj = stepJ * static_cast<float>(k);
      const int offI = static_cast<int>(std::nearbyint(fi));
      const int offJ = static_cast<int>(std::nearbyint(fj));
      try {
        CellAt(face, last->i + offI, last->j + offJ).ChangeColor(color->currentColor);
      } catch (const std::exception&) {
        engine::log::Error("Old Pixel: {},{}", last->i, last->j);
        engine::log::Error("New Pixel: {},{}", pixel->i, pixel->j);
        engine::log::Error("Steps Count: {}", steps);
        engine::log::Error("Step I: {}", FloatText(stepI));
        engine::log::Error("Step J: {}", FloatText(stepJ));
        engine::log::Error("Error at: {}, {}", offI, offJ);
      }
    }
  }
  pixel->ChangeColor(color->currentColor);
  lastPixelPainted = pixel;
}

}  // namespace app
