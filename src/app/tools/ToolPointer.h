#pragma once
// The two pointer tests every tool shares: whether the pointer is over an interface element
// that takes hits (such an element blocks the tools), and which cell of the model lies under
// a screen point (a ray from the main camera; the nearest hit counts only when it carries the
// tag "Pixel").
#include <glm/vec2.hpp>

namespace engine {
class World;
struct Ray;
}  // namespace engine

namespace app {

class Pixel;

// Casts the pointer position against every widget that takes hits.
bool PointerOverInterface(engine::World& world);
// The ray of the cell hit test through a screen point (window pixels).
engine::Ray CellRay(engine::World& world, glm::vec2 screenPoint);
// The cell that the ray hits first, or null (nothing hit, or something else in front).
Pixel* CastForCell(engine::World& world, const engine::Ray& ray);

}  // namespace app
