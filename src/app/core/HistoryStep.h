#pragma once
// The undo history as code below it sees it (a skin's load, the new-skin screen's default
// skin): one step opened and committed around a change that is not a stroke. The history
// (UndoRedoController, history/) implements StepRecorder; the root controller's `steps`
// reaches it.
namespace app {

class Scene;

class StepRecorder {
 public:
  // Opens a step (one already open is committed first).
  virtual void Begin() = 0;
  // Closes the open step, recording it if the skin changed.
  virtual void Commit() = 0;

 protected:
  ~StepRecorder() = default;
};

// A step around a change that is not a stroke (a load): open for the life of the object. A
// scene without a history records nothing.
class HistoryStep {
 public:
  explicit HistoryStep(Scene& scene);
  ~HistoryStep();
  HistoryStep(const HistoryStep&) = delete;
  HistoryStep& operator=(const HistoryStep&) = delete;

 private:
  StepRecorder* history_ = nullptr;
};

}  // namespace app
