#pragma once
#include <span>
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
  // Whether PresentRegions shows just parts of the frame, the back buffer keeping all of it
  // from frame to frame (so that a frame may redraw only the parts that changed).
  virtual bool CanPresentRegion() { return false; }
  // Shows `regions` of the drawn frame; the whole frame where CanPresentRegion is false.
  virtual void PresentRegions(std::span<const PixelRect> regions) {
    (void)regions;
    Present();
  }
  // The frame loop's sleep while nothing is live: returns once an event is waiting (true; it
  // stays queued for PollEvents) or `seconds` have passed on this back end's clock (false).
  // The default just sleeps; the headless back end moves its clock instead.
  virtual bool WaitEvents(double seconds);
  // The frame loop's pace between frames: sleeps `seconds` on this back end's clock, events or
  // not.
  virtual void Sleep(double seconds);
  // True once after the window's shown picture was lost or spoiled (first shown, exposed,
  // restored, resized): the next frame is drawn in full, whatever else changed.
  virtual bool TakeContentsLost() { return false; }
  // Lets the back end hook services into the world (clipboard, ...). Called once.
  virtual void Attach(World& world) { (void)world; }
};

}  // namespace engine
