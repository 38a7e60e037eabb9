#pragma once
// The undo history: a snapshot of every cell's colour (a 64x64 grid in skin space) taken at
// the first press of a painting tool (the baseline) and at every release outside the
// interface that changed something. Undo and Redo repaint the cells from the snapshots. Its
// per-frame step runs before the painting tools', so the baseline never holds the press's
// paint.
//
// Only the newest snapshot of the undo history is kept as a whole grid; every other entry of
// either history is held as its difference from its neighbour on the way to that newest one
// (SnapshotDiff), so the history grows with what was painted, not by a whole grid per step.
#include <array>
#include <memory>
#include <vector>

#include "app/core/SceneElement.h"
#include "app/history/SnapshotDiff.h"
#include "engine/Color.h"

namespace app {

class BodyPart;
class BucketController;
class Character;
class EraserController;
class PencilController;
class RootController;
using engine::Color;

class UndoRedoController : public SceneElement {
 public:
  using SkinSnapshot = SnapshotDiff::Grid;  // [x + 64 * y], skin space

  // One entry of either history. The newest entry of the undo history holds its snapshot
  // whole; every other entry holds only its difference from its neighbour nearer that one:
  // in the undo history the next newer entry, in the redo history the entry undone after it,
  // and for the last undone one the newest entry of the undo history.
  struct StoredSnapshot {
    std::unique_ptr<SkinSnapshot> whole;
    SnapshotDiff diff;
  };

  PencilController* pencil = nullptr;
  BucketController* bucket = nullptr;
  EraserController* eraser = nullptr;
  Character* character = nullptr;
  std::vector<BodyPart*> bodyParts;
  std::vector<StoredSnapshot> leftStack;   // undo history, oldest first
  std::vector<StoredSnapshot> rightStack;  // redo history, last undone last

  void Undo();
  void Redo();

  // Within 9.99999944e-11 in squared colour distance at every position.
  static bool SkinsEqual(const SkinSnapshot& c1, const SkinSnapshot& c2);

  // Snapshot k of the undo (redo) history, oldest (first undone) first, rebuilt whole; k must
  // be below the history's size. For tests and diagnostics: the controller itself only ever
  // needs the newest one.
  SkinSnapshot UndoSnapshot(std::size_t k) const;
  SkinSnapshot RedoSnapshot(std::size_t k) const;
  // The bytes the histories hold, the scratch grid included (capacities, not sizes).
  std::size_t HistoryBytes() const;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void InitStacks();
  void InitBodyParts();
  bool AllowDetection() const;
  bool BlockedByGui();
  bool IsPointerOverUIObject();
  void SaveSkinSnapshot();
  void Restore(const SkinSnapshot& skin);
  static void Colorize(SkinSnapshot& skin, const BodyPart& bp, int i, int j);
  static void RestoreColor(const SkinSnapshot& skin, BodyPart& bp, int i, int j);
  static StoredSnapshot PopLast(std::vector<StoredSnapshot>& stack);
  static const StoredSnapshot& PeekLast(const std::vector<StoredSnapshot>& stack);
  // Moves the whole grid from `from` to `to`, which holds its difference from `from`; `from`
  // is left holding its difference from `to`.
  static void HandOver(StoredSnapshot& from, StoredSnapshot& to);

  RootController* root_ = nullptr;
  // The grid the next snapshot is built in. When it is recorded it becomes the newest entry's
  // whole grid and the grid it replaces becomes the scratch, so recording allocates no grid.
  std::unique_ptr<SkinSnapshot> scratch_;
};

}  // namespace app
