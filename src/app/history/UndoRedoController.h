#pragma once
// The undo history: snapshots of the skin document's pixels (64x64, file space), one per
// step. A step is a transaction: whatever changes the skin as one act (a tool's stroke from
// press to release, a load) opens it with Begin before it touches a pixel and closes it with
// Commit when done. The first Begin takes the baseline; a Commit records a snapshot when the
// pixels differ from the last one (anything changed outside a step goes with the next one),
// and only then empties the redo history. Undo and Redo put a snapshot back into the document,
// and the cells follow it.
//
// Only the newest snapshot of the undo history is kept as a whole grid; every other entry of
// either history is held as its difference from its neighbour on the way to that newest one
// (SnapshotDiff), so the history grows with what was painted, not by a whole grid per step.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/core/HistoryStep.h"
#include "app/core/SceneElement.h"
#include "app/history/SnapshotDiff.h"
#include "engine/Color.h"

namespace app {

class BodyPart;
class Character;
class Scene;
using engine::Color;

class UndoRedoController : public SceneElement, public StepRecorder {
 public:
  using SkinSnapshot = SnapshotDiff::Grid;  // the document's pixels, [x + 64 * y], file space

  // One entry of either history. The newest entry of the undo history holds its snapshot
  // whole; every other entry holds only its difference from its neighbour nearer that one:
  // in the undo history the next newer entry, in the redo history the entry undone after it,
  // and for the last undone one the newest entry of the undo history.
  struct StoredSnapshot {
    std::unique_ptr<SkinSnapshot> whole;
    SnapshotDiff diff;
  };

  Character* character = nullptr;
  std::vector<StoredSnapshot> leftStack;   // undo history, oldest first
  std::vector<StoredSnapshot> rightStack;  // redo history, last undone last

  // Both work between the recorded snapshots; a step open meanwhile goes on, and what it
  // records is measured from where they left the skin.
  void Undo();
  void Redo();

  // Opens a step; one already open is committed first, so a step never nests in another.
  // While the controller is switched off nothing opens.
  void Begin() override;
  // Closes the open step, recording it if the skin changed; nothing when none is open.
  void Commit() override;
  bool Open() const { return open_; }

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

 private:
  void InitStacks();
  void SaveSkinSnapshot();
  void Restore(const SkinSnapshot& skin);
  static StoredSnapshot PopLast(std::vector<StoredSnapshot>& stack);
  static const StoredSnapshot& PeekLast(const std::vector<StoredSnapshot>& stack);
  // Moves the whole grid from `from` to `to`, which holds its difference from `from`; `from`
  // is left holding its difference from `to`.
  static void HandOver(StoredSnapshot& from, StoredSnapshot& to);

  bool open_ = false;
  // The document's revision when the newest snapshot was taken or put back: while it is the
  // same, the document cannot differ from that snapshot, and nothing needs comparing.
  std::uint64_t snapshotRevision_ = 0;
  bool snapshotRevisionKnown_ = false;
  // The grid the next snapshot is built in. When it is recorded it becomes the newest entry's
  // whole grid and the grid it replaces becomes the scratch, so recording allocates no grid.
  std::unique_ptr<SkinSnapshot> scratch_;
};

}  // namespace app
