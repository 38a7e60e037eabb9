// The world's quit handlers: the runner runs them once as the loop ends, whichever way it
// ends, and never while it goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Runner.h"
#include "engine/World.h"

namespace engine {
namespace {

TEST(QuitHandlers, RunOnceWhenTheLoopEndsWhicheverWayItEnds) {
  enum class End { FrameLimit, Quit, WindowClosed };
  for (const End end : {End::FrameLimit, End::Quit, End::WindowClosed}) {
    SCOPED_TRACE(static_cast<int>(end));
    World world;
    backends::HeadlessBackend backend({64, 48});
    Runner runner(world, backend);
    std::vector<std::string> ran;
    world.AddQuitHandler([&] {
      ran.push_back("first");
      // One added while they run still runs, after the others.
      world.AddQuitHandler([&] { ran.push_back("late"); });
    });
    world.AddQuitHandler([&] { ran.push_back("second"); });
    RunOptions options;
    options.maxFrames = end == End::FrameLimit ? 5 : -1;
    int framesAfter = 0;  // frames drawn after the handlers ran: at most the last one
    options.afterFrame = [&](std::int64_t frame) {
      framesAfter += !ran.empty();
      if (frame == 3 && end == End::Quit) world.Quit();
      if (frame == 3 && end == End::WindowClosed) backend.Close();
    };
    ASSERT_TRUE(runner.Run(options).ok());
    EXPECT_LE(framesAfter, 1) << "not before the loop ends";
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "late"}));
    world.RunQuitHandlers();
    runner.Step(options);
    EXPECT_EQ(ran.size(), 3u) << "once only";
  }
}

}  // namespace
}  // namespace engine
