#pragma once
// What the window of the current GL context shows on the X server, read with XGetImage: the
// picture a user sees, where a read of the back buffer sees what was drawn.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

// Row by row from the top-left, 0xRRGGBB each; false where the window is not on X11 or cannot
// be read (not mapped).
bool ReadCurrentWindow(glm::ivec2 size, std::vector<std::uint32_t>& out);
