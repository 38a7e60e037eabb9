#pragma once
// Base of the tools that act on the cell under the pointer: the pencil, the bucket, the eraser
// and the dropper. It owns their shared per-frame step, run while the tool's object is on (the
// toolbar keeps one tool on at a time):
//   1. pointer over the interface: nothing more this frame (a release there is still passed to
//      OnRelease, so a tool that keeps a stroke can end it);
//   2. the ray of the cell hit test through the pointer, built before the button is looked at;
//   3. a release this frame goes to OnRelease, which may end the frame's work;
//   4. the button must be held and RootController::AllowAction true;
//   5. the cell hit first, if any, goes to Apply.
// Each tool overrides Apply with its action; the bucket, eraser and dropper keep no state and
// ignore releases.
//
// A stroke, from the press (over the interface or not) to the release (anywhere), is one step
// of the undo history: the loop opens the step at the press and commits it at the release, so
// a new tool is undoable without a word about the history. A tool that never changes a cell
// (the dropper) says so with RecordsSteps.
#include "app/core/SceneElement.h"

namespace app {

class Pixel;
class RootController;

class PaintTool : public SceneElement {
 public:
  RootController* root = nullptr;

 protected:
  PaintTool() = default;

  // Takes `root` from the scene root.
  void OnStart() override;
  void OnUpdate() override;

  // The pointer-over-interface test: the pointer's position cast against every widget that
  // takes hits, asked anew each time.
  bool IsPointerOverUIObject();
  // The tool's action on the cell hit in a held frame.
  virtual void Apply(Pixel& hit) = 0;
  // Told of a release in this frame, over the interface or not; true ends the frame's work
  // (checked before the hold). The default keeps nothing and goes on.
  virtual bool OnRelease() { return false; }
  // Whether the tool's strokes are steps of the undo history.
  virtual bool RecordsSteps() const { return true; }

 private:
  void Step();
  bool stroke_ = false;  // a stroke of this tool is going on
};

}  // namespace app
