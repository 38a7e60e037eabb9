#pragma once
// The editor's tool modes by name: the cell tools (each a PaintTool on an object of its own)
// and any other mode object (the camera's "rotate"). Exactly one mode is on at a time; the
// toolbar's commands switch by name (Select). It also holds the symmetry that every cell
// tool shares. Built by BuildToolControllers; reached as RootController::tools.
#include <string>
#include <string_view>
#include <vector>

#include "app/tools/HoverCell.h"
#include "app/tools/ToolKind.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace app {

class CellSurface;
class PaintTool;
class Symmetry;

class ToolBox : public engine::Component {
 public:
  struct Mode {
    std::string name;
    engine::Component* component;  // its object is what Select switches
    PaintTool* tool;               // null for a mode that is not a cell tool
  };

  // Makes the tool of `kind` on an object of its own under `parent`, switched off (the app
  // opens in rotate mode), and adds it under the kind's name. A name already taken gives
  // that mode's tool back unchanged (null when that mode is not a cell tool).
  PaintTool* Add(const ToolKind& kind, engine::GameObject* parent);
  // Adds another mode (the camera) under `name`, as it is.
  void AddMode(std::string name, engine::Component& mode);

  // Switches on exactly the mode of that name and every other one off; false, changing
  // nothing, for a name no mode has.
  bool Select(std::string_view name);
  // As Select(kind.name), first adding the tool of `kind` beside the others if it is new.
  bool Select(const ToolKind& kind);

  engine::Component* Find(std::string_view name) const;
  PaintTool* FindTool(std::string_view name) const;
  // The mode that is on, or null when none is.
  const Mode* Selected() const;
  const std::vector<Mode>& modes() const { return modes_; }

  // The symmetry of every cell tool, now and added later; null for none.
  void SetSymmetry(const Symmetry* symmetry);
  // Mirror painting (MirrorSymmetry) on or off: the symmetry of every cell tool is the mirror
  // while it is on, none when it is off.
  void SetMirror(bool on);
  bool mirror() const;
  // The flat surface every cell tool (now and added later) asks before the model; null for
  // none. It must outlive the tools' use of it.
  void SetSurface(const CellSurface* surface);
  const CellSurface* surface() const { return surface_; }

  // The cell under the pointer, as the cell tool that is on found it this frame.
  HoverCell& hover() { return hover_; }
  const HoverCell& hover() const { return hover_; }

 protected:
  // After every tool's step: no cell is hovered once the mode that comes on is not a cell tool.
  void OnLateUpdate() override;

 private:
  const Mode* FindMode(std::string_view name) const;

  std::vector<Mode> modes_;
  engine::GameObject* toolParent_ = nullptr;  // where the first Add put its tool
  const Symmetry* symmetry_ = nullptr;
  const CellSurface* surface_ = nullptr;
  HoverCell hover_;
  const engine::Component* lastOn_ = nullptr;  // the mode on at the last late step
};

}  // namespace app
