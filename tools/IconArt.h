#pragma once
// The toolbar's icons, drawn in code by a tiny vector rasteriser: white shapes on transparent,
// alpha = antialiased coverage, so the app tints them with an image colour. make_assets writes
// them to assets/icons/<name>.png.
//
// Icon space: a square kIconUnits wide, x to the right and y DOWN (as on screen); the PNG
// rows run top-down too, so no flip is needed until a pixel is stored in an engine::Image.
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace tools {

inline constexpr float kIconUnits = 96.0f;

struct NamedIcon {
  std::string name;  // file name without ".png"
  engine::Image image;
};

// Every icon, rendered at `sizePx` square pixels with `samples` x `samples` coverage samples
// per pixel.
std::vector<NamedIcon> DrawIcons(int sizePx = 96, int samples = 8);

}  // namespace tools
