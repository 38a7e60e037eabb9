#pragma once
// What the frame loop needs of a back end: events into Input, a clock, the window, a device.
// Two exist: backends/headless (no window, fixed time step, scripted input) and
// backends/sdl_gl (a real window with OpenGL 3.3).
#include <glm/vec2.hpp>

#include "engine/render/GraphicsDevice.h"

namespace engine {

class Input;
class World;

class Backend {
 public:
  virtual ~Backend() = default;
  // Moves this frame's events into `input` (after input.BeginFrame()). False when the user
  // closed the window.
  virtual bool PollEvents(Input& input) = 0;
  // Seconds since the back end started.
  virtual double Now() = 0;
  // Window size in window pixels (what pointer positions use) and framebuffer pixels.
  virtual glm::ivec2 WindowSize() = 0;
  virtual glm::ivec2 FramebufferSize() = 0;
  // Pixels per point of the display (1 on a normal screen, 2 on a HiDPI one).
  virtual float DpiScale() = 0;
  virtual GraphicsDevice& Device() = 0;
  // Shows the drawn frame.
  virtual void Present() = 0;
  // Lets the back end hook services into the world (clipboard, ...). Called once.
  virtual void Attach(World& world) { (void)world; }
};

}  // namespace engine
