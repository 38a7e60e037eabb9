#pragma once
// Hands the finished web requests to their callbacks once a frame: it calls Poll() of the
// scene's web service (AppServices::web) in its per-frame step, which runs first of all the
// per-frame work (EditorScene's frame order), so a download's answer reaches the task that
// awaits it when the tasks resume later in the same frame. Being part of the scene, it polls
// the same in the app, the headless tests and the benchmarks, with whichever service they
// chose (read each frame, so a test may swap it after the scene is built). No service:
// nothing to poll.
#include "app/core/SceneElement.h"

namespace app {

struct AppServices;

class WebPoller : public SceneElement {
 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  const AppServices* services_ = nullptr;  // the scene root's, taken at creation
};

}  // namespace app
