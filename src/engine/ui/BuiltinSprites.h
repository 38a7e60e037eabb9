#pragma once
// Sprites every screen needs, drawn in code so no asset is required: white shapes whose alpha
// is their antialiased coverage (straight, not premultiplied alpha), so an Image's colour
// tints them. Made once per kind and size and shared (the cache lives for the process).
// Used for round toolbar buttons (Circle), selector rings (Ring) and panels (RoundedRect,
// nine-sliced with BuiltinSpriteBorder so its corners stay round at any size).
#include <memory>

#include "engine/ui/DrawList.h"

namespace engine {
class Image;
}

namespace engine::ui {

enum class BuiltinSpriteKind {
  Circle,       // a disc filling the square
  Ring,         // the disc's outline, kRingThickness of the size wide
  RoundedRect,  // the square with corners rounded by a quarter of the size
};

inline constexpr float kRingThickness = 0.1f;

// A square sprite of `sizePx` pixels (clamped to 2..1024).
std::shared_ptr<::engine::Image> BuiltinSprite(BuiltinSpriteKind kind, int sizePx);
// The nine-slice border (sprite pixels) that keeps the shape's corners unstretched; empty
// for shapes that are meant to be drawn square.
SliceBorder BuiltinSpriteBorder(BuiltinSpriteKind kind, int sizePx);

}  // namespace engine::ui
