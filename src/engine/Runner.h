#pragma once
// The main loop: poll, advance the clock, run the World's frame, draw the model and the
// interface, present. Used by main() for both back ends and by end-to-end tests.
//
// It costs nothing when idle and draws only what changed. Each Step:
//   1. waits: at the pace (RunOptions::maxFps) while anything is live, else in the back end's
//      event wait until the next event, the next due timer or the next frame the world asked
//      for (World::RequestFrameAt), whichever comes first;
//   2. runs the World's frame (polls input, advances the clock, every per-frame step) as ever;
//   3. brings the model's vertex buffer up to date and builds the interface's draw list;
//   4. draws and presents only when the picture would differ from the last one presented: the
//      model's vertices changed, the camera moved, the draw list or a sprite's pixels changed,
//      the window's size or scale changed, or the back end lost the shown picture (an expose).
// Live means the next frame is due at the pace: this frame drew (an animation goes on), input
// came or still acts (a held button, a finger down, events held back), a task is running (a
// download polled each frame), a timer or requested frame is due within one frame, or
// RunOptions::busy says outside work is under way. A counted run (maxFrames set) or one
// without a pace never sleeps, so its frames keep their count and length.
//
// When only the model changed (a stroke, a turn of the view) and the back end can show part of
// a frame, the frame is cleared, drawn and shown only in the rectangle that the model covers
// now or covered before (its world box projected; the interface is drawn again inside it), and
// the back buffer keeps the rest. So does a frame in which only some rects of the draw list
// changed (their place, colour or sprite's pixels; the same commands otherwise, texts and clips
// equal), with the model's rectangles if it changed too: those rects' rectangles, before and
// now. Anything else redraws the whole frame.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Status.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/DrawList.h"

namespace engine {

class Backend;
class World;
class MeshBatcher;
struct InterfaceCover;  // Runner.cpp

struct RunOptions {
  std::int64_t maxFrames = -1;  // quit after this many frames; -1 runs until quit
  // Frames per second at most while live (the loop sleeps after each frame; a presented frame
  // needs no sleep when presentWaits). 0 runs unpaced and never sleeps while idle either.
  double maxFps = 0.0;
  // The back end's Present waits for the display (vsync), so a presented frame is paced by it.
  bool presentWaits = false;
  // Draws and presents every frame, changed or not (benchmarks of drawing).
  bool drawEveryFrame = false;
  std::string screenshotPath;  // written from the last frame, drawn for it, before quitting
  Color clearColor{0.16f, 0.17f, 0.20f, 1.0f};
  // Outside work that the scene's per-frame steps poll (a file chooser open): while it answers
  // true the loop keeps its pace instead of sleeping. Work that can end the back end's event
  // wait itself when it has something (the desktop's web client) needs none.
  std::function<bool()> busy;
  // Called each frame after the logic and before drawing (e.g. to turn the model in a bench).
  std::function<void(std::int64_t frame)> beforeDraw;
  // Called after each frame, drawn or not (ui maps, bench timing).
  std::function<void(std::int64_t frame)> afterFrame;
  // Called once the loop has gone kSettleSeconds without drawing, once per such stretch (asleep
  // or at the pace): the moment to hand back what the drawing let go of (main returns the
  // heap's free pages there). Not called by a run without a pace.
  std::function<void()> settled;
  static constexpr double kSettleSeconds = 1.0;
};

// Why a frame was drawn (bits); none when it was not.
enum FrameChange : unsigned {
  kNoChange = 0,
  kFirstPicture = 1u << 0,      // nothing presented yet
  kContentsLost = 1u << 1,      // the back end lost the shown picture (expose, resize, restore)
  kWindowChanged = 1u << 2,     // window or framebuffer size, or the display scale
  kCameraMoved = 1u << 3,       // the main camera's view-projection, or which camera draws
  kModelChanged = 1u << 4,      // a quad's corners or colours, a quad shown or hidden
  kInterfaceChanged = 1u << 5,  // the draw list, or the pixels of a sprite it shows
  kForced = 1u << 6,            // drawEveryFrame, or the last frame's screenshot
  kRegionOnly = 1u << 7,  // only the model or sprites changed: redrawn and shown in their rectangle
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
  // Frames drawn and presented so far, and why the last frame was drawn (kNoChange: it was not).
  std::int64_t framesDrawn() const { return framesDrawn_; }
  unsigned lastChanges() const { return lastChanges_; }
  // Whether the last drawn frame left the model out, as a solid, opaque rect of the interface
  // covered all of it.
  bool modelHidden() const { return modelHidden_; }
  // Whether the next Step runs at the pace (true) or sleeps until an event or a due time.
  bool live() const { return live_; }
  MeshBatcher& batcher() { return *batcher_; }

 private:
  // The picture last presented, as what it was made of.
  struct Picture {
    bool valid = false;
    glm::ivec2 window{0, 0}, framebuffer{0, 0};
    float dpiScale = 0.0f;
    Color clear;
    bool hasCamera = false;
    glm::mat4 viewProjection{1.0f};
    ui::DrawList ui;
    std::vector<std::uint64_t> spriteVersions;  // of the list's sprites, in list order
    // Where the model shows (framebuffer pixels; empty when nothing shows), when known.
    bool modelRectKnown = false;
    PixelRect modelRect;
  };
  void Wait(const RunOptions& options);
  void CheckSettled(const RunOptions& options, double now);
  bool ComputeLive(const RunOptions& options, bool drew) const;

  World& world_;
  Backend& backend_;
  std::unique_ptr<MeshBatcher> batcher_;
  std::int64_t frames_ = 0, framesDrawn_ = 0;
  double lastDrawTime_ = 0.0;     // the back end's clock at the last drawn frame
  bool settledSinceDraw_ = true;  // RunOptions::settled called since (or nothing drawn yet)
  unsigned lastChanges_ = kNoChange;
  bool modelHidden_ = false;
  std::vector<InterfaceCover> covers_;  // the frame's opaque rects, their storage kept
  bool live_ = true;
  Status result_ = Status::Ok();
  double nextFrame_ = 0.0;  // back end clock, seconds
  Picture shown_;
  Picture spare_;                   // storage for the next frame's list, nothing more
  std::vector<PixelRect> regions_;  // this frame's passes
};

}  // namespace engine
