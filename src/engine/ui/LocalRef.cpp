/*
 * Describes a component's place below one root as child indices plus a rank, and looks up the same
 * place below another root. Both functions count only components of the exact same dynamic type,
 * and the result is right only while children and components keep the same order in both trees.
 */
#include "engine/ui/LocalRef.h"

#include <algorithm>

namespace engine::ui {

std::optional<LocalPath> FindLocalPath(const GameObject& root, const Component& target) {
  LocalPath path;
  const GameObject& object = target.gameObject();
  path.type = &typeid(target);
  for (const auto& c : object.components()) {
    const Component& other = *c;
    if (&other == &target) break;
    if (typeid(other) == *path.type) ++path.rank;
  }
  for (const GameObject* go = &object; go != &root;) {
    const Transform* parent = go->transform().parent();
    if (!parent) return std::nullopt;
    const auto& siblings = parent->children();
    const auto it = std::find(siblings.begin(), siblings.end(), &go->transform());
    path.childIndices.push_back(static_cast<std::size_t>(it - siblings.begin()));
    go = &parent->gameObject();
  }
  // The climb gathers indices from the target upwards, while ResolveLocalPath descends from the
  // root.
  std::reverse(path.childIndices.begin(), path.childIndices.end());
  return path;
}

Component* ResolveLocalPath(const GameObject& root, const LocalPath& path) {
  const GameObject* go = &root;
  for (std::size_t index : path.childIndices) {
    const auto& children = go->transform().children();
    if (index >= children.size()) return nullptr;
    go = &children[index]->gameObject();
  }
  std::size_t rank = path.rank;
  for (const auto& c : go->components()) {
    const Component& candidate = *c;
    if (typeid(candidate) != *path.type) continue;
    // The rank is tested before it is lowered: with rank 1 the first match is passed over and the
    // second returned.
    if (rank-- == 0) return c.get();
  }
  return nullptr;
}

}  // namespace engine::ui
