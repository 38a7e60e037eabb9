#pragma once
// Turns SIGTERM and SIGINT into a clean quit for every back end: the handler only notes the
// signal, and the Runner ends the frame loop at the end of the frame in which it sees it, so the
// screenshot is written and destructors run as after any other quit. main installs the
// handlers before any SDL subsystem starts (SDL then leaves them alone; its own would turn the
// signal into a quit event that only the SDL back end reads).
namespace engine {

class QuitSignals {
 public:
  // Installs the handlers for SIGTERM and SIGINT. Each handler is one-shot: a second signal of
  // the same kind, while a clean quit hangs, ends the process the default way.
  static void Install();
  // The number of the first quit signal received since Install (or Reset), 0 if none.
  static int Received();
  // Forgets a received signal (for tests).
  static void Reset();
};

}  // namespace engine
