#pragma once
// The one traversal of the interface that the EventSystem's casts and draws share, so that
// what is hit is exactly what is drawn: root canvases that are active and enabled, in
// sortOrder (equal orders: the last raised on top, else by creation), each depth-first over ACTIVE
// objects in child order. On the way it lays out each object's rect (RectTransform::RectIn),
// applies grid layouts before descending, and narrows the clip rect at each RectMask2D.
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Graphic;
class PreDrawHandler;

// What the walk needs of one object's components, found once (dynamic casts per component
// per frame cost more than the whole layout) and kept in the object's uiCache.
struct UiParts {
  RectTransform* rect = nullptr;
  GridLayoutGroup* grid = nullptr;
  RectMask2D* mask = nullptr;
  std::vector<Graphic*> graphics;
  std::vector<std::pair<Component*, PreDrawHandler*>> preDraw;
};
const UiParts& PartsOf(const GameObject& go);

struct UiNode {
  GameObject* object = nullptr;
  const UiParts* parts = nullptr;
  const Canvas* canvas = nullptr;  // the root canvas
  Rect canvasRect;                 // canvas units
  Rect screenRect;                 // window pixels
  float scale = 1.0f;              // window pixels per canvas unit
  bool clipped = false;            // some mask at or above this object applies
  bool masked = false;             // this object carries the mask
  Rect clip;                       // window pixels, when clipped
};

class CanvasWalker {
 public:
  // Root canvases to walk this frame, bottom first.
  const std::vector<Canvas*>& Canvases(World& world);

  // visitor.Enter(const UiNode&) -> bool (false skips the children and Leave);
  // visitor.Leave(const UiNode&).
  template <class Visitor>
  void Walk(World& world, Visitor& visitor) {
    for (Canvas* c : Canvases(world)) {
      UiNode root;
      root.canvas = c;
      root.scale = c->scale();
      const glm::vec2 size = c->size();
      root.canvasRect = {0.0f, 0.0f, size.x, size.y};
      Visit(c->gameObject(), root, true, visitor);
    }
  }

 private:
  template <class Visitor>
  static void Visit(GameObject& go, UiNode node, bool isRoot, Visitor& visitor) {
    if (!go.activeInHierarchy()) return;
    const Rect parentRect = node.canvasRect;
    node.object = &go;
    const UiParts& parts = PartsOf(go);
    node.parts = &parts;
    node.masked = parts.mask && parts.mask->enabled();
    GridLayoutGroup* grid = parts.grid && parts.grid->enabled() ? parts.grid : nullptr;
    if (parts.rect && parts.rect->enabled() && !isRoot)
      node.canvasRect = parts.rect->RectIn(parentRect);
    node.screenRect = ScaleRect(node.canvasRect, node.scale);
    if (node.masked) {
      node.clip = node.clipped ? Intersect(node.clip, node.screenRect) : node.screenRect;
      node.clipped = true;
    }
    if (grid) grid->SetLayoutIn(node.canvasRect);
    if (!visitor.Enter(node)) return;
    for (Transform* child : go.transform().children())
      Visit(child->gameObject(), node, false, visitor);
    visitor.Leave(node);
  }

  std::vector<Canvas*> all_;     // every Canvas in the world, by creation
  std::vector<Canvas*> active_;  // the active root canvases among them, by creation
  std::vector<Canvas*> roots_;   // those in drawing order
  // The world's versions when active_ was found (the first walk always looks).
  std::uint64_t activityVersion_ = ~std::uint64_t{0}, hierarchyVersion_ = ~std::uint64_t{0};
  std::size_t scanned_ = 0;  // components of the world looked at so far
};

}  // namespace engine::ui
