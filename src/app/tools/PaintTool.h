#pragma once
// A tool that acts on cells under the pointer: a stroke (which cells) and an ink (what
// happens to each), with the shared symmetry between them. The pencil, the bucket, the eraser
// and the dropper are each one of these with their pair (ToolKinds.cpp); the tool box makes
// them and keeps one tool on at a time. The per-frame step, run while the tool's object is on:
//   1. pointer over the interface: nothing more this frame (a release there is still passed to
//      the stroke, so a stroke that keeps a run can end it);
//   2. the ray of the cell hit test through the pointer, built before the button is looked at,
//      and the cell it hits, which is the tool box's hovered cell (none while the tools may not
//      act or a covering screen is open; none in step 1 either); where a flat surface (the 2D
//      view) covers the pointer, its cell stands for the ray's and step 1 does not apply;
//   3. a release this frame goes to Stroke::Release, which may end the frame's work;
//   4. the button must be held and RootController::AllowAction true;
//   5. the cell hit first, if any, goes to the stroke, which lists the cells it stands for;
//   6. the symmetry adds the partners of each listed cell (the default: none), for an ink
//      that changes cells;
//   7. the ink is applied to every listed cell, in order: the stroke's own cells first
//      (Ink::Apply), then the partners, each with the cell it is an image of
//      (Ink::ApplyMirrored).
//
// A stroke, from the press (over the interface or not) to the release (anywhere), is one step
// of the undo history: the tool opens the step at the press and commits it at the release, so
// a new tool is undoable without a word about the history. An ink that never changes a cell
// (the dropper's) records nothing (Ink::ChangesCells). A stroke that painted a cell with a
// colour (ToolLoop::paintedColor) puts it in front of the recent colours at its end.
#include <memory>
#include <unordered_set>
#include <vector>

#include "app/core/SceneElement.h"
#include "app/tools/Ink.h"
#include "app/tools/Stroke.h"
#include "app/tools/Symmetry.h"
#include "app/tools/ToolLoop.h"

namespace app {

class CellSurface;
class RootController;

class PaintTool : public SceneElement {
 public:
  PaintTool(std::unique_ptr<Stroke> stroke, std::unique_ptr<Ink> ink);

  RootController* root = nullptr;

  Stroke& stroke() { return *stroke_; }
  Ink& ink() { return *ink_; }
  ToolLoop& loop() { return loop_; }
  // The mode its options strip sets (the ink's, else the stroke's); null for a tool of one mode.
  int* mode() {
    int* m = ink_->Mode();
    return m ? m : stroke_->Mode();
  }
  // The symmetry between the hit and the ink; null puts back the default, which adds none.
  // It must outlive its use by the tool.
  void SetSymmetry(const Symmetry* symmetry);
  // The flat surface asked before the model (CellSurface.h); null for none.
  void SetSurface(const CellSurface* surface) { surface_ = surface; }

 protected:
  // Takes `root` and the painting colour from the scene root.
  void OnStart() override;
  void OnUpdate() override;

  // The pointer-over-interface test: the pointer's position cast against every widget that
  // takes hits, asked anew each time.
  bool IsPointerOverUIObject();

 private:
  void Step();
  void InkHit(Pixel& hit);

  std::unique_ptr<Stroke> stroke_;
  std::unique_ptr<Ink> ink_;
  const Symmetry* symmetry_;
  const CellSurface* surface_ = nullptr;
  ToolLoop loop_;
  std::vector<Pixel*> cells_;  // this frame's cells, kept to reuse its memory
  // [k]: the stroke's cell that cells_[k] is a partner of; null for the stroke's own cells.
  std::vector<const Pixel*> sources_;
  // A long frame's cells, so that each is inked once.
  std::unordered_set<const Pixel*> inFrame_;
  bool pressed_ = false;    // a press of this tool is going on
  bool recording_ = false;  // ...and its undo step is open
};

}  // namespace app
