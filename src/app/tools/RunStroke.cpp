#include "app/tools/RunStroke.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/tools/ToolCell.h"
#include "engine/Log.h"

namespace app {

namespace {

// A float as its shortest text that reads back to the same value ("0.5", "-0.33333334", "1").
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

void RunStroke::Hit(Pixel& hit, std::vector<Pixel*>& cells) {
  Pixel* last = lastPixelPainted;
  if (last && last != &hit && last->parent && last->parent == hit.parent) AddRun(*last, hit, cells);
  cells.push_back(&hit);
  lastPixelPainted = &hit;
}

bool RunStroke::Release() {
  // Also over the toolbar: a later press on the same face is never joined to a cell of the
  // stroke that ended there.
  lastPixelPainted = nullptr;
  return true;
}

void RunStroke::AddRun(const Pixel& from, const Pixel& to, std::vector<Pixel*>& cells) const {
  const BodyPart& face = *to.parent;
  const int di = to.i - from.i;
  const int dj = to.j - from.j;
  const int steps = std::max(std::abs(di), std::abs(dj));
  // Single precision on purpose: the minor axis is rounded from these exact floats, half to
  // even, so which cell a step lands on does not depend on the platform.
  const float stepI = static_cast<float>(di) / static_cast<float>(steps);
  const float stepJ = static_cast<float>(dj) / static_cast<float>(steps);
  // Step 0 is the remembered cell itself; the walk stops one short of `to`. A step outside
  // the face's grid (or on a hole in it) fails alone, logged; the rest of the run goes on.
  for (int k = 0; k < steps; ++k) {
    const int offI = static_cast<int>(std::nearbyint(stepI * static_cast<float>(k)));
    const int offJ = static_cast<int>(std::nearbyint(stepJ * static_cast<float>(k)));
    if (Pixel* cell = toolcell::At(face, from.i + offI, from.j + offJ)) {
      cells.push_back(cell);
      continue;
    }
    engine::log::Error("Old Pixel: {},{}", from.i, from.j);
    engine::log::Error("New Pixel: {},{}", to.i, to.j);
    engine::log::Error("Steps Count: {}", steps);
    engine::log::Error("Step I: {}", FloatText(stepI));
    engine::log::Error("Step J: {}", FloatText(stepJ));
    engine::log::Error("Error at: {}, {}", offI, offJ);
  }
}

}  // namespace app
