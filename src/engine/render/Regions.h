#pragma once
// The parts of a frame to redraw, as a few rectangles. Each rectangle is one pass of the frame
// (cleared, the model and the interface drawn clipped to it), so two far-apart changes (a
// painted cell of the model and its ring in the flat view of the skin) cost their own pixels
// rather than the box around both; parts whose box wastes little are drawn as one.
#include <span>
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace engine {

// The box around both; an empty rectangle adds nothing.
PixelRect Union(const PixelRect& a, const PixelRect& b);
// Whether the two share a pixel.
bool Overlap(const PixelRect& a, const PixelRect& b);

// Pixels of a pass's own cost: two parts are drawn as one when their box holds no more than
// this beyond the two (a pass clears, draws the model and walks the interface again).
inline constexpr long kPassPixels = 128 * 128;
inline constexpr std::size_t kMostPasses = 4;

// Rectangles that cover every part, none empty, at most `most`: parts are joined, the pair
// whose box wastes least first, while that waste is at most `passPixels` or there are more
// than `most`. Overlapping parts are always joined, so no pixel is drawn twice.
std::vector<PixelRect> CoalesceRegions(std::span<const PixelRect> parts,
                                       long passPixels = kPassPixels,
                                       std::size_t most = kMostPasses);

}  // namespace engine
