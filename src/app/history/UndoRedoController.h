#pragma once
// The undo history: a snapshot of every cell's colour (a 64x64 grid in skin space) taken at
// the first press of a painting tool (the baseline) and at every release outside the
// interface that changed something. Undo and Redo repaint the cells from the snapshots. Its
// per-frame step runs before the painting tools', so the baseline never holds the press's
// paint.
#include <array>
#include <memory>
#include <vector>

#include "app/core/SceneElement.h"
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
  using SkinSnapshot = std::array<Color, 64 * 64>;  // [x + 64 * y], skin space

  PencilController* pencil = nullptr;
  BucketController* bucket = nullptr;
  EraserController* eraser = nullptr;
  Character* character = nullptr;
  std::vector<BodyPart*> bodyParts;
  std::vector<std::unique_ptr<SkinSnapshot>> leftStack;   // undo history, oldest first
  std::vector<std::unique_ptr<SkinSnapshot>> rightStack;  // redo history, last undone last

  void Undo();
  void Redo();

  // Within 9.99999944e-11 in squared colour distance at every position.
  static bool SkinsEqual(const SkinSnapshot& c1, const SkinSnapshot& c2);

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
  static std::unique_ptr<SkinSnapshot> PopLast(std::vector<std::unique_ptr<SkinSnapshot>>& stack);
  static const SkinSnapshot& PeekLast(const std::vector<std::unique_ptr<SkinSnapshot>>& stack);

  RootController* root_ = nullptr;
  // The grid the next snapshot is built in; it moves into the history only when it differs
  // from the last entry, so a release that changed nothing allocates nothing.
  std::unique_ptr<SkinSnapshot> scratch_;
};

}  // namespace app
