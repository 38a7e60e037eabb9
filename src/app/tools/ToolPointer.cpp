#include "app/tools/ToolPointer.h"

#include <vector>

#include "app/model/Pixel.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"

namespace app {

bool PointerOverInterface(engine::World& world) {
  engine::ui::EventSystem* events = engine::ui::EventSystem::Of(world);
  if (!events) return false;  // no interface at all: nothing can block the tools
  // One buffer for every ask: the test runs a few times a frame and the list is thrown away.
  static thread_local std::vector<engine::ui::RaycastResult> hits;
  events->RaycastAll(world.input().pointerPosition(), hits);
  return !hits.empty();
}

engine::Ray CellRay(engine::World& world, glm::vec2 screenPoint) {
  if (const engine::Camera* camera = world.mainCamera())
    return camera->ScreenPointToRay(screenPoint);
  return engine::Ray{glm::vec3(0.0f), glm::vec3(0.0f)};  // a zero direction hits nothing
}

Pixel* CastForCell(engine::World& world, const engine::Ray& ray) {
  const auto hit = world.physics().Raycast(ray);
  if (!hit || !hit->collider) return nullptr;
  engine::GameObject& object = hit->collider->gameObject();
  // The nearest hit decides: anything else in front of a cell shields it.
  if (object.tag() != "Pixel") return nullptr;
  return object.GetComponent<Pixel>();
}

}  // namespace app
