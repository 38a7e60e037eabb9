#pragma once
// The main loop: poll, advance the clock, run the World's frame, draw the model and the
// interface, present. Used by main() for both back ends and by end-to-end tests.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Status.h"

namespace engine {

class Backend;
class World;
class MeshBatcher;

struct RunOptions {
  std::int64_t maxFrames = -1;  // quit after this many frames; -1 runs until quit
  // Frames per second at most, by sleeping after each frame (for displays without vsync, so an
  // idle editor does not spin a core); 0 leaves the pace to the back end.
  double maxFps = 0.0;
  std::string screenshotPath;  // written from the last drawn frame before quitting
  Color clearColor{0.16f, 0.17f, 0.20f, 1.0f};
  // Called each frame after the logic and before drawing (e.g. to turn the model in a bench).
  std::function<void(std::int64_t frame)> beforeDraw;
  // Called after each frame is drawn (ui maps, bench timing).
  std::function<void(std::int64_t frame)> afterFrame;
};

class Runner {
 public:
  Runner(World& world, Backend& backend);
  ~Runner();
  // Runs frames until the app quits, the window closes, maxFrames is reached or a quit signal
  // (SIGTERM, SIGINT; see QuitSignals) arrives. Fails when the screenshot asked for could not
  // be written. The world's quit handlers run in the last frame, however the loop ends.
  Status Run(const RunOptions& options);
  // One frame; false when the loop should end (after the world's quit handlers ran).
  bool Step(const RunOptions& options);
  std::int64_t frames() const { return frames_; }
  MeshBatcher& batcher() { return *batcher_; }

 private:
  World& world_;
  Backend& backend_;
  std::unique_ptr<MeshBatcher> batcher_;
  std::int64_t frames_ = 0;
  Status result_ = Status::Ok();
  std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace engine
