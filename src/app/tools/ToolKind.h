#pragma once
// A kind of cell tool as a row: the name commands select it by, its object's name, and the
// stroke and ink it pairs. The tool box makes a PaintTool from a row (ToolBox::Add). The
// built-in rows are BuiltInTools() (ToolKinds.cpp); a new tool is a row made with
// MakeToolKind<ItsStroke, ItsInk>("name", "NameController").
#include <memory>
#include <vector>

#include "app/tools/Ink.h"
#include "app/tools/Stroke.h"

namespace app {

struct ToolKind {
  const char* name;        // the key commands select it by ("pencil")
  const char* objectName;  // its object under the controllers ("PencilController")
  std::unique_ptr<Stroke> (*makeStroke)();
  std::unique_ptr<Ink> (*makeInk)();
};

template <class StrokeT, class InkT>
constexpr ToolKind MakeToolKind(const char* name, const char* objectName) {
  return {name, objectName, [] { return std::unique_ptr<Stroke>(std::make_unique<StrokeT>()); },
          [] { return std::unique_ptr<Ink>(std::make_unique<InkT>()); }};
}

// The pencil, the bucket, the eraser, the dropper and the shade tool.
const std::vector<ToolKind>& BuiltInTools();

}  // namespace app
