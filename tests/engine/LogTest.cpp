/*
 * Exercises the log through Capture, which hooks a sink into spdlog's default logger for as long
 * as it lives and keeps the lines that pass. The tests log with Info and Error and compare what
 * was kept, count the logger's sinks to see captures come and go, and call Init twice. The default
 * logger is shared by the whole process, so those counts depend on which captures are alive.
 * Escaped is checked apart, as a plain function from string to string.
 */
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
  // The text is there, but as an Error; the overload with a level must match both.
  EXPECT_FALSE(capture.Contains(Level::Info, "cannot open"));
  EXPECT_FALSE(capture.Contains("never said"));
}

TEST(LogTest, CaptureSeesOnlyItsOwnLifetimeAndDetachesWhenDestroyed) {
  Info("before");
  // Counted before outer exists, so the check below expects one more: outer is still attached,
  // inner is not.
  const std::size_t sinksBefore = spdlog::default_logger()->sinks().size();
  Capture outer;
  {
    Capture inner;
    // Reaches both captures, as a nested one does not take lines away from the outer.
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
  // A second sink from the second Init would write each line twice.
  EXPECT_EQ(logger->sinks().size(), 1u);

  Capture capture;
  Error("after init");
  EXPECT_TRUE(capture.Contains(Level::Error, "after init"));
}

TEST(LogTest, EscapedKeepsTextAndEscapesControlsAndBrokenUtf8) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Bytes of a bad sequence are escaped one by one, while valid text around them stays: in the
  // last case the first three bytes form a check mark and only the leftover \x80 is escaped. The
  // NUL case passes its length, or the string would end at the NUL.
  const Case cases[] = {
      {"", ""},
      {"plain ASCII: a/b\\c \"q\" ~", "plain ASCII: a/b\\c \"q\" ~"},
      {"Zoë ✓ 日本 🎨", "Zoë ✓ 日本 🎨"},                // 2-, 3- and 4-byte sequences
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},  // colours
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},      // retitling the terminal
      {"a\nforged line\r\tb", "a\\x0aforged line\\x0d\\x09b"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x85 and \xc2\x9b", "c1 \\xc2\\x85 and \\xc2\\x9b"},  // NEL and CSI as code points
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},                              // U+00A0 is text
      {"raw c1 \x9b", "raw c1 \\x9b"},                               // a lone byte, invalid UTF-8
      {"\xff\xfe", "\\xff\\xfe"},
      {"cut \xe2\x9c", "cut \\xe2\\x9c"},  // a truncated sequence
      {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},
      {"\xe0\x80\xaf overlong", "\\xe0\\x80\\xaf overlong"},
      {"\xed\xa0\x80 surrogate", "\\xed\\xa0\\x80 surrogate"},
      {"\xf4\x90\x80\x80 past U+10FFFF", "\\xf4\\x90\\x80\\x80 past U+10FFFF"},
      {"\xf4\x8f\xbf\xbf last", "\xf4\x8f\xbf\xbf last"},
      {"\xe2\x9c\x93\x80", "\xe2\x9c\x93\\x80"},  // a stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace engine::log
