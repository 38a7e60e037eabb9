#pragma once
// The application icon (the launcher's, the desktop entry's, the package's): a blocky painted
// head on a rounded tile with a brush across its corner. It is one list of flat-coloured shapes,
// so the same drawing comes out as a PNG at every hicolor size and as SVG. make_assets writes
// them below data/icons/hicolor/.
//
// Icon space: a square kAppIconUnits wide, x to the right and y DOWN, as in SVG and in PNG rows.
#include <string>

#include "engine/image/Image.h"

namespace tools {

inline constexpr float kAppIconUnits = 128.0f;

// The icon at `sizePx` square pixels, `samples` x `samples` coverage samples per pixel, each
// shape composited over the ones before it (straight alpha).
engine::Image DrawAppIcon(int sizePx, int samples = 8);

// The same shapes as an SVG document with a viewBox of the icon space.
std::string AppIconSvg();

}  // namespace tools
