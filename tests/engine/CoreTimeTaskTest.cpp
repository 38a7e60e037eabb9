// The frame clock, timers and per-frame tasks, driven by the headless back end's fixed step.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Log.h"
#include "engine/Runner.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {

// A quarter second a frame: every time below is exact in binary.
class CoreTimeTaskTest : public ::testing::Test {
 protected:
  CoreTimeTaskTest() : backend({64, 64}, 0.25), runner(world, backend) { world.FinishLoading(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(runner.Step({}));
  }
  float Now() { return world.time().time(); }
  TimerId After(float delay, std::function<void()> fn) {
    return world.timers().After(Now(), delay, std::move(fn));
  }
  TimerId Every(float delay, float interval, std::function<void()> fn) {
    return world.timers().Every(Now(), delay, interval, std::move(fn));
  }

  World world;
  backends::HeadlessBackend backend;
  Runner runner;
};

TEST_F(CoreTimeTaskTest, ClockAdvancesByTheCurrentStep) {
  Frames(1);
  EXPECT_EQ(Now(), 0.0f);
  EXPECT_EQ(world.time().deltaTime(), 0.0f) << "the first frame has no previous one";
  EXPECT_EQ(world.time().frameCount(), 1u);
  Frames(3);
  EXPECT_EQ(Now(), 0.75f);
  EXPECT_EQ(world.time().deltaTime(), 0.25f);
  EXPECT_EQ(world.time().frameCount(), 4u);
  // A changed step applies from the next frame on; time never jumps or runs back.
  backend.SetFrameStep(1.0);
  Frames(1);
  EXPECT_EQ(Now(), 1.75f);
  EXPECT_EQ(world.time().deltaTime(), 1.0f);
  backend.SetFrameStep(0.125);
  Frames(2);
  EXPECT_EQ(Now(), 2.0f);
  EXPECT_EQ(world.time().deltaTime(), 0.125f);
}

TEST_F(CoreTimeTaskTest, OneShotAndRepeatingTimersFireOnTime) {
  std::vector<float> once, every;
  const TimerId oneShot = After(1.0f, [&] { once.push_back(Now()); });
  const TimerId repeat = Every(0.5f, 0.5f, [&] { every.push_back(Now()); });
  EXPECT_TRUE(world.timers().Pending(oneShot));
  Frames(9);  // times 0 .. 2
  EXPECT_EQ(once, (std::vector<float>{1.0f}));
  EXPECT_EQ(every, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f}));
  EXPECT_FALSE(world.timers().Pending(oneShot));
  EXPECT_TRUE(world.timers().Pending(repeat));

  // A long frame fires a repeating timer once, and the schedule carries on from there.
  every.clear();
  backend.SetFrameStep(3.0);
  Frames(1);  // 5.0
  backend.SetFrameStep(0.25);
  Frames(2);  // 5.25, 5.5
  EXPECT_EQ(every, (std::vector<float>{5.0f, 5.5f}));
  EXPECT_EQ(once.size(), 1u);
}

TEST_F(CoreTimeTaskTest, EveryFrameTimerKeepsUpWithLongRuns) {
  int fired = 0;
  Every(0.0f, 0.0f, [&] { ++fired; });
  Frames(3);
  EXPECT_EQ(fired, 3);
  // Far from the start, where a float second has few bits left for tiny intervals.
  backend.SetFrameStep(5000.0);
  Frames(4);
  EXPECT_EQ(fired, 7) << "at most once a frame, and still every frame";
}

TEST_F(CoreTimeTaskTest, CallbacksMayCancelAndAddTimers) {
  Frames(1);
  std::vector<std::string> fired;
  int selfCount = 0;
  TimerId self = 0;
  self = Every(0.25f, 0.25f, [&] {
    if (++selfCount == 3) world.timers().Cancel(self);
  });
  // Due at the same time; the first cancels the second before it runs.
  TimerId victim = 0;
  After(0.5f, [&] {
    fired.push_back("killer");
    world.timers().Cancel(victim);
  });
  victim = After(0.5f, [&] { fired.push_back("victim"); });
  // Added from a callback: due at once, yet it waits for the next frame's pass.
  After(0.25f, [&] {
    fired.push_back("parent@" + std::to_string(Now()));
    After(0.0f, [&] { fired.push_back("child@" + std::to_string(Now())); });
  });
  Frames(8);
  EXPECT_EQ(selfCount, 3);
  EXPECT_FALSE(world.timers().Pending(self));
  EXPECT_FALSE(world.timers().Pending(victim));
  EXPECT_EQ(fired, (std::vector<std::string>{"parent@" + std::to_string(0.25f),
                                             "child@" + std::to_string(0.5f), "killer"}));
  EXPECT_EQ(world.timers().size(), 0u);
}

TEST_F(CoreTimeTaskTest, TimersDueInOneFrameFireInDueOrderThenCreationOrder) {
  std::vector<std::string> fired;
  After(0.75f, [&] { fired.push_back("late"); });
  After(0.5f, [&] { fired.push_back("early a"); });
  After(0.5f, [&] { fired.push_back("early b"); });
  Every(0.6f, 10.0f, [&] { fired.push_back("repeat"); });
  backend.SetFrameStep(1.0);
  Frames(2);  // times 0 and 1: all due in the second frame
  EXPECT_EQ(fired, (std::vector<std::string>{"early a", "early b", "repeat", "late"}));
}

TEST_F(CoreTimeTaskTest, TimerThatReschedulesItselfFiresOncePerFrame) {
  int fired = 0;
  std::function<void()> again = [&] {
    ++fired;
    After(0.0f, again);
  };
  After(0.0f, again);
  Frames(5);
  EXPECT_EQ(fired, 5);
}

// --- Tasks ---

Task CountFrames(TaskScheduler& tasks, const Time& time, std::vector<std::uint64_t>& seen,
                 int awaits) {
  seen.push_back(time.frameCount());
  for (int i = 0; i < awaits; ++i) {
    co_await tasks.NextFrame();
    seen.push_back(time.frameCount());
  }
}

Task Spawner(TaskScheduler& tasks, const Time& time, std::vector<std::uint64_t>& seen) {
  co_await tasks.NextFrame();
  tasks.Start(CountFrames(tasks, time, seen, 2));
}

Task Thrower(TaskScheduler& tasks) {
  co_await tasks.NextFrame();
  throw std::runtime_error("download failed");
}

TEST_F(CoreTimeTaskTest, TasksResumeOncePerFrameUntilTheyEnd) {
  std::vector<std::uint64_t> seen;
  world.tasks().Start(CountFrames(world.tasks(), world.time(), seen, 3));
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{0})) << "runs to its first wait at once";
  EXPECT_EQ(world.tasks().running(), 1u);
  Frames(3);
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 1, 2, 3}));
  EXPECT_EQ(world.tasks().running(), 0u);
  Frames(2);
  EXPECT_EQ(seen.size(), 4u);

  // A task that never waits is over when Start returns.
  std::vector<std::uint64_t> quick;
  world.tasks().Start(CountFrames(world.tasks(), world.time(), quick, 0));
  EXPECT_EQ(quick.size(), 1u);
  EXPECT_EQ(world.tasks().running(), 0u);

  // Starting the same task twice runs it once and reports the second start.
  log::Capture capture;
  std::vector<std::uint64_t> twice;
  Task task = CountFrames(world.tasks(), world.time(), twice, 1);
  world.tasks().Start(std::move(task));
  world.tasks().Start(std::move(task));  // moved from by now
  EXPECT_TRUE(capture.Contains(log::Level::Error, "nothing to run"));
  Frames(2);
  EXPECT_EQ(twice.size(), 2u);
}

TEST_F(CoreTimeTaskTest, TaskStartedWhileTasksResumeWaitsForTheNextFrame) {
  std::vector<std::uint64_t> seen;
  world.tasks().Start(Spawner(world.tasks(), world.time(), seen));
  Frames(1);
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{1}));
  Frames(3);
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(world.tasks().running(), 0u);
}

TEST_F(CoreTimeTaskTest, FailingTaskIsReportedAndOthersRunOn) {
  log::Capture capture;
  std::vector<std::uint64_t> seen;
  world.tasks().Start(Thrower(world.tasks()));
  world.tasks().Start(CountFrames(world.tasks(), world.time(), seen, 2));
  Frames(3);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "download failed"));
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 1, 2}));
  EXPECT_EQ(world.tasks().running(), 0u);
}

struct Guard {
  int* destroyed;
  ~Guard() { ++*destroyed; }
};

Task Forever(TaskScheduler& tasks, int* destroyed) {
  Guard guard{destroyed};
  while (true) co_await tasks.NextFrame();
}

TEST(CoreTaskSchedulerTest, UnfinishedTasksAreFreedWithTheirScheduler) {
  int destroyed = 0;
  {
    TaskScheduler tasks;
    tasks.Start(Forever(tasks, &destroyed));
    tasks.ResumeAll();
    tasks.ResumeAll();
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace engine
