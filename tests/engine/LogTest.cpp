#include <gtest/gtest.h>

#include "engine/Log.h"

namespace engine::log {
namespace {

TEST(LogTest, CaptureRecordsFormattedLinesWithLevelsInOrder) {
  Capture capture;
  Info("loaded {} of {}", 3, "skins");
  Error("cannot open {}: {}", "a.png", "No such file or directory");
  Info("done");

  const std::vector<Line> expected = {
      {Level::Info, "loaded 3 of skins"},
      {Level::Error, "cannot open a.png: No such file or directory"},
      {Level::Info, "done"},
  };
  EXPECT_EQ(capture.lines(), expected);
  EXPECT_TRUE(capture.Contains("a.png"));
  EXPECT_TRUE(capture.Contains(Level::Error, "cannot open"));
  EXPECT_FALSE(capture.Contains(Level::Info, "cannot open"));
  EXPECT_FALSE(capture.Contains("never said"));
}

TEST(LogTest, CaptureSeesOnlyItsOwnLifetimeAndDetachesWhenDestroyed) {
  Info("before");
  const std::size_t sinksBefore = spdlog::default_logger()->sinks().size();
  Capture outer;
  {
    Capture inner;
    Error("both");
    EXPECT_EQ(inner.lines().size(), 1u);
  }
  Info("outer only");
  EXPECT_EQ(spdlog::default_logger()->sinks().size(), sinksBefore + 1);
  EXPECT_EQ(outer.lines(),
            (std::vector<Line>{{Level::Error, "both"}, {Level::Info, "outer only"}}));
}

TEST(LogTest, InitIsIdempotentAndCaptureWorksAfterIt) {
  Init();
  const auto logger = spdlog::default_logger();
  Init();
  EXPECT_EQ(spdlog::default_logger(), logger);
  EXPECT_EQ(logger->sinks().size(), 1u);

  Capture capture;
  Error("after init");
  EXPECT_TRUE(capture.Contains(Level::Error, "after init"));
}

}  // namespace
}  // namespace engine::log
