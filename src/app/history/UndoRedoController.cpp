#include "app/history/UndoRedoController.h"

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace app {

namespace {

constexpr int kSkinSize = SnapshotDiff::kSkinSize;
// Colours closer than this (squared, over all four channels) are the same colour, and a
// colour this close to transparent black is empty.
constexpr float kTolerance = engine::kSameColorTolerance;

// Skin-space position of cell (i, j) of a face, or -1 when it falls outside the skin.
int SnapshotIndex(const BodyPart& bp, int i, int j) {
  const int x = bp.skinX + i, y = bp.skinY + j;
  if (x < 0 || y < 0 || x >= kSkinSize || y >= kSkinSize) return -1;
  return x + kSkinSize * y;
}

}  // namespace

void UndoRedoController::OnStart() {
  InitStacks();
  InitBodyParts();
}

void UndoRedoController::InitStacks() {
  leftStack.clear();
  rightStack.clear();
}

void UndoRedoController::InitBodyParts() {
  character = scene().view->character;
  bodyParts.clear();
  // Hidden parts and the hidden clothing layer belong to the skin too.
  if (character) bodyParts = character->gameObject().GetComponentsInChildren<BodyPart>(true);
}

void UndoRedoController::Begin() {
  Commit();
  // Switched off, the history records nothing (as a frame step would not run).
  if (!enabled()) return;
  // The baseline: the cells before the first step touches them.
  if (leftStack.empty()) SaveSkinSnapshot();
  open_ = true;
}

void UndoRedoController::Commit() {
  if (!open_) return;
  open_ = false;
  // Records a step only if the cells changed; a step that changed nothing leaves the redo
  // history as it was.
  SaveSkinSnapshot();
}

void UndoRedoController::Colorize(SkinSnapshot& skin, const BodyPart& bp, int i, int j) {
  // The cell as GetPixelColor reads it, straight from the grid ([column, row] as
  // i * height + j): this runs for every cell of the model at every release.
  const Pixel* cell = bp.pixels[static_cast<std::size_t>(i * bp.height + j)];
  if (!cell) return;
  const Color c = cell->GetColor();
  if (c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < kTolerance) return;
  const int at = SnapshotIndex(bp, i, j);
  if (at >= 0) skin[static_cast<std::size_t>(at)] = c;
}

void UndoRedoController::RestoreColor(const SkinSnapshot& skin, BodyPart& bp, int i, int j) {
  const int at = SnapshotIndex(bp, i, j);
  if (at >= 0) bp.SetPixelColor(i, j, skin[static_cast<std::size_t>(at)]);
}

void UndoRedoController::SaveSkinSnapshot() {
  if (scratch_)
    scratch_->fill(Color{});
  else
    scratch_ = std::make_unique<SkinSnapshot>();  // transparent black throughout
  SkinSnapshot& skin = *scratch_;
  // Later faces win where two rectangles overlap. A face without a grid reads as
  // transparent black everywhere, which writes nothing.
  for (const BodyPart* bp : bodyParts) {
    if (bp->pixels.size() !=
        static_cast<std::size_t>(bp->width) * static_cast<std::size_t>(bp->height))
      continue;
    for (int i = 0; i < bp->width; ++i)
      for (int j = 0; j < bp->height; ++j) Colorize(skin, *bp, i, j);
  }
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
  // Every cell is repainted, changed or not; faces without a grid are skipped by the face.
  for (BodyPart* bp : bodyParts)
    for (int i = 0; i < bp->width; ++i)
      for (int j = 0; j < bp->height; ++j) RestoreColor(skin, *bp, i, j);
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

HistoryStep::HistoryStep(Scene& scene)
    : history_(scene.controller ? scene.controller->undoRedo : nullptr) {
  if (history_) history_->Begin();
}

HistoryStep::~HistoryStep() {
  if (history_) history_->Commit();
}

}  // namespace app
