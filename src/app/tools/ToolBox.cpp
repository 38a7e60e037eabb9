/*
 * Keeps the modes in one list, searched by name in the order they were added. Select switches the
 * modes' objects on and off, and Selected reads those same flags back, so no separate record of
 * the choice can drift from them. The symmetry and the surface are stored here as well as pushed
 * to the tools, which is how a tool added later gets the same ones.
 */
#include "app/tools/ToolBox.h"

#include "app/tools/MirrorSymmetry.h"
#include "app/tools/PaintTool.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace app {

namespace {
// One shared instance: mirror() knows the mirror by this address, so another MirrorSymmetry object
// would not count as it.
const MirrorSymmetry kMirror;
}

PaintTool* ToolBox::Add(const ToolKind& kind, engine::GameObject* parent) {
  if (const Mode* m = FindMode(kind.name)) return m->tool;
  if (!toolParent_) toolParent_ = parent;
  engine::GameObject& go = world().CreateObject(kind.objectName, parent);
  // Off before the component is added, so the tool is never on an active object while it is being
  // set up.
  go.SetActive(false);
  PaintTool& tool = go.AddComponent<PaintTool>(kind.makeStroke(), kind.makeInk());
  tool.SetSymmetry(symmetry_);
  tool.SetSurface(surface_);
  modes_.push_back({kind.name, &tool, &tool});
  return &tool;
}

void ToolBox::AddMode(std::string name, engine::Component& mode) {
  if (FindMode(name)) return;
  modes_.push_back({std::move(name), &mode, nullptr});
}

bool ToolBox::Select(std::string_view name) {
  const Mode* chosen = FindMode(name);
  if (!chosen) return false;
  // The chosen mode goes off with the rest, so selecting the mode already on switches its object
  // off and on again.
  for (const Mode& m : modes_) m.component->gameObject().SetActive(false);
  chosen->component->gameObject().SetActive(true);
  return true;
}

bool ToolBox::Select(const ToolKind& kind) {
  if (!FindMode(kind.name)) Add(kind, toolParent_);
  return Select(kind.name);
}

engine::Component* ToolBox::Find(std::string_view name) const {
  const Mode* m = FindMode(name);
  return m ? m->component : nullptr;
}

PaintTool* ToolBox::FindTool(std::string_view name) const {
  const Mode* m = FindMode(name);
  return m ? m->tool : nullptr;
}

const ToolBox::Mode* ToolBox::Selected() const {
  for (const Mode& m : modes_)
    if (m.component->gameObject().activeSelf()) return &m;
  return nullptr;
}

void ToolBox::OnLateUpdate() {
  // Only cell tools set the hovered cell, and only while on: clearing it once, when a mode
  // that is none comes on, is enough.
  const Mode* on = Selected();
  const engine::Component* now = on ? on->component : nullptr;
  if (now == lastOn_) return;
  lastOn_ = now;
  if (!on || !on->tool) hover_.Set(nullptr);
}

void ToolBox::SetSymmetry(const Symmetry* symmetry) {
  symmetry_ = symmetry;
  for (const Mode& m : modes_)
    if (m.tool) m.tool->SetSymmetry(symmetry);
}

void ToolBox::SetMirror(bool on) {
  if (on != mirror()) SetSymmetry(on ? &kMirror : nullptr);
}

bool ToolBox::mirror() const { return symmetry_ == &kMirror; }

void ToolBox::SetSurface(const CellSurface* surface) {
  surface_ = surface;
  for (const Mode& m : modes_)
    if (m.tool) m.tool->SetSurface(surface);
}

const ToolBox::Mode* ToolBox::FindMode(std::string_view name) const {
  for (const Mode& m : modes_)
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace app
