/*
 * Holds the table of built-in tools, each row pairing a stroke type with an ink type. Types are
 * shared between rows: the pencil and the shade tool both use RunStroke, the eraser and the
 * dropper both use CellStroke.
 */
#include "app/tools/CellStroke.h"
#include "app/tools/DarkenInk.h"
#include "app/tools/EraseInk.h"
#include "app/tools/FaceStroke.h"
#include "app/tools/LightenInk.h"
#include "app/tools/ModalInk.h"
#include "app/tools/ModalStroke.h"
#include "app/tools/NoiseInk.h"
#include "app/tools/PaintInk.h"
#include "app/tools/PickInk.h"
#include "app/tools/RegionStroke.h"
#include "app/tools/ReplaceStroke.h"
#include "app/tools/RunStroke.h"
#include "app/tools/ToolKind.h"

namespace app {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<ToolKind>& BuiltInTools() {
  // A tool of several modes lists them in the order of its options strip's mode values.
  static const std::vector<ToolKind> kinds = {
      MakeToolKind<RunStroke, PaintInk>("pencil", "PencilController"),
      MakeToolKind<ModalStroke<FaceStroke, RegionStroke, ReplaceStroke>, PaintInk>(
          "bucket", "BucketController"),
      MakeToolKind<CellStroke, EraseInk>("eraser", "EraserController"),
      MakeToolKind<CellStroke, PickInk>("dropper", "DropperController"),
      MakeToolKind<RunStroke, ModalInk<LightenInk, NoiseInk, DarkenInk>>("shade",
                                                                         "ShadeController"),
  };
  return kinds;
}

}  // namespace app
