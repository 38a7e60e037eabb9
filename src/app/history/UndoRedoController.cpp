#include "app/history/UndoRedoController.h"

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace app {

namespace {

constexpr int kSkinSize = SnapshotDiff::kSkinSize;
// The single-precision value just under 1e-10: colours closer than this (squared, over all
// four channels) are the same colour.
constexpr float kTolerance = 9.99999944e-11f;

}  // namespace

void UndoRedoController::OnStart() {
  InitStacks();
  character = scene().view->character;
}

void UndoRedoController::InitStacks() {
  leftStack.clear();
  rightStack.clear();
}

void UndoRedoController::Begin() {
  Commit();
  // Switched off, the history records nothing (as a frame step would not run).
  if (!enabled()) return;
  // The baseline: the skin before the first step touches it.
  if (leftStack.empty()) SaveSkinSnapshot();
  open_ = true;
}

void UndoRedoController::Commit() {
  if (!open_) return;
  open_ = false;
  // Records a step only if the skin changed; a step that changed nothing leaves the redo
  // history as it was.
  SaveSkinSnapshot();
}

void UndoRedoController::SaveSkinSnapshot() {
  if (!character) return;
  const SkinDocument& doc = character->document();
  // Unchanged since the newest snapshot was taken or put back: nothing to record.
  if (!leftStack.empty() && snapshotRevisionKnown_ && doc.revision() == snapshotRevision_) return;
  if (!scratch_) scratch_ = std::make_unique<SkinSnapshot>();
  SkinSnapshot& skin = *scratch_;
  skin = doc.pixels();
  snapshotRevision_ = doc.revision();
  snapshotRevisionKnown_ = true;
  if (leftStack.empty()) {
    leftStack.push_back({std::move(scratch_), {}});
    return;
  }
  // Two notions of "the same" meet here. Whether a step is recorded at all is the tolerance
  // rule of SkinsEqual, on the whole grids. What the older snapshot keeps of itself once it
  // is no longer the newest is every position that differs bit for bit, tolerance or not:
  // a colour nudged by less than the tolerance is still a different float, and Undo must
  // give back the very floats the snapshot was taken with.
  if (SkinsEqual(skin, *PeekLast(leftStack).whole)) return;  // the scratch serves again
  StoredSnapshot& last = leftStack.back();
  last.diff = SnapshotDiff::Between(*last.whole, skin);
  std::unique_ptr<SkinSnapshot> old = std::move(last.whole);
  leftStack.push_back({std::move(scratch_), {}});
  scratch_ = std::move(old);
  // The redo entries are differences from the grid that was the newest; they no longer lead
  // anywhere.
  rightStack.clear();
}

bool UndoRedoController::SkinsEqual(const SkinSnapshot& c1, const SkinSnapshot& c2) {
  for (int x = 0; x < kSkinSize; ++x)
    for (int y = 0; y < kSkinSize; ++y) {
      const auto at = static_cast<std::size_t>(x + kSkinSize * y);
      if (!(engine::SquaredDistance(c1[at], c2[at]) < kTolerance)) return false;
    }
  return true;
}

void UndoRedoController::Undo() {
  // The oldest snapshot is the state before anything was recorded: it is never undone.
  if (leftStack.size() < 2) return;
  StoredSnapshot undone = PopLast(leftStack);
  HandOver(undone, leftStack.back());
  rightStack.push_back(std::move(undone));
  Restore(*PeekLast(leftStack).whole);
}

void UndoRedoController::Redo() {
  // A redo history always sits on an undo history; the second test only guards that.
  if (rightStack.empty() || leftStack.empty()) return;
  StoredSnapshot redone = PopLast(rightStack);
  HandOver(leftStack.back(), redone);
  leftStack.push_back(std::move(redone));
  Restore(*PeekLast(leftStack).whole);
}

void UndoRedoController::Restore(const SkinSnapshot& skin) {
  // The document tells the cells what changed; hidden faces follow as the shown ones do.
  if (!character) return;
  SkinDocument& doc = character->document();
  doc.Replace(skin);
  snapshotRevision_ = doc.revision();
  snapshotRevisionKnown_ = true;
}

UndoRedoController::StoredSnapshot UndoRedoController::PopLast(std::vector<StoredSnapshot>& stack) {
  StoredSnapshot last = std::move(stack.back());
  stack.pop_back();
  return last;
}

const UndoRedoController::StoredSnapshot& UndoRedoController::PeekLast(
    const std::vector<StoredSnapshot>& stack) {
  return stack.back();
}

void UndoRedoController::HandOver(StoredSnapshot& from, StoredSnapshot& to) {
  to.whole = std::move(from.whole);
  from.diff = to.diff.SwapInto(*to.whole);
  to.diff = SnapshotDiff{};
}

UndoRedoController::SkinSnapshot UndoRedoController::UndoSnapshot(std::size_t k) const {
  SkinSnapshot skin = *leftStack.back().whole;
  for (std::size_t m = leftStack.size() - 1; m-- > k;) leftStack[m].diff.ApplyTo(skin);
  return skin;
}

UndoRedoController::SkinSnapshot UndoRedoController::RedoSnapshot(std::size_t k) const {
  SkinSnapshot skin = *leftStack.back().whole;
  for (std::size_t m = rightStack.size(); m-- > k;) rightStack[m].diff.ApplyTo(skin);
  return skin;
}

std::size_t UndoRedoController::HistoryBytes() const {
  std::size_t bytes = (leftStack.capacity() + rightStack.capacity()) * sizeof(StoredSnapshot);
  for (const auto* stack : {&leftStack, &rightStack})
    for (const StoredSnapshot& s : *stack)
      bytes += s.diff.Bytes() + (s.whole ? sizeof(SkinSnapshot) : 0);
  if (scratch_) bytes += sizeof(SkinSnapshot);
  return bytes;
}

}  // namespace app
