#include "app/tools/CellStroke.h"
#include "app/tools/EraseInk.h"
#include "app/tools/FaceStroke.h"
#include "app/tools/PaintInk.h"
#include "app/tools/PickInk.h"
#include "app/tools/RunStroke.h"
#include "app/tools/ToolKind.h"

namespace app {

const std::vector<ToolKind>& BuiltInTools() {
  static const std::vector<ToolKind> kinds = {
      MakeToolKind<RunStroke, PaintInk>("pencil", "PencilController"),
      MakeToolKind<FaceStroke, PaintInk>("bucket", "BucketController"),
      MakeToolKind<CellStroke, EraseInk>("eraser", "EraserController"),
      MakeToolKind<CellStroke, PickInk>("dropper", "DropperController"),
  };
  return kinds;
}

}  // namespace app
