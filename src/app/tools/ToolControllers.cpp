#include "app/core/RootController.h"
#include "app/core/SceneParts.h"
#include "app/history/UndoRedoController.h"
#include "app/tools/CameraController.h"
#include "app/tools/HoverOutline.h"
#include "app/tools/PaintTool.h"
#include "app/tools/ToolBox.h"
#include "app/visibility/BodyPartsController.h"
#include "app/visibility/ClothingController.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace app {

namespace {

// Each controller on an object of its own under the controllers, so the toolbar can switch a
// tool on and off as a whole object.
template <class T>
T& AddController(SceneRefs& refs, const char* name, bool active) {
  engine::GameObject& go = refs.world->CreateObject(name, refs.controllerObject);
  go.SetActive(active);
  return go.AddComponent<T>();
}

}  // namespace

void BuildToolControllers(SceneRefs& refs) {
  app::RootController& c = *refs.controller;
  // The painting and picking tools start off: the app opens in rotate mode, and an inactive
  // object keeps them from acting on the pointer in the very first frame, before the
  // toolbar's start has chosen the mode.
  app::ToolBox& tools = AddController<app::ToolBox>(refs, "ToolBox", true);
  c.tools = &tools;
  if (c.camera) tools.AddMode("rotate", *c.camera);
  for (const app::ToolKind& kind : app::BuiltInTools()) tools.Add(kind, refs.controllerObject);
  c.pencil = tools.FindTool("pencil");
  c.bucket = tools.FindTool("bucket");
  c.eraser = tools.FindTool("eraser");
  c.dropper = tools.FindTool("dropper");
  // The hovered cell's outline on the model, in world space at the scene's top.
  refs.world->CreateObject("HoverOutline").AddComponent<app::HoverOutline>().Follow(tools.hover());
  c.undoRedo = &AddController<app::UndoRedoController>(refs, "UndoRedoController", true);
  c.steps = c.undoRedo;
  c.bodyParts = &AddController<app::BodyPartsController>(refs, "BodyPartsController", true);
  c.clothing = &AddController<app::ClothingController>(refs, "ClothingController", true);
}

}  // namespace app
