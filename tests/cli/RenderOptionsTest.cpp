// The picture options of the command line: what --render and --render-dir need, the values
// their own options take, and the editor's options they refuse, in process (the real binary's
// exit codes are tried in tests/process/RenderCommandTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// Feeds argument lists to app::ParseCommandLine in process and checks the exit code, the error
// text and the parsed options. Parse puts a program name in front as argv[0] and lends the parser
// pointers into its own strings, which live until the call has returned. With supplies a complete
// --render and --out pair, so a case built on it is decided by its extra arguments alone. One test
// runs a table of refused command lines; the other reads back the options of accepted ones, where
// exitCode must be empty.
app::CommandLine Parse(std::vector<std::string> args) {
  // The name goes in before any pointer is taken: inserting moves the strings and would leave
  // earlier c_str() pointers dangling.
  args.insert(args.begin(), "vexelbrush");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The extras follow the valid pair: With({"--size", "15"}) gives --render skin.png --out
// picture.png --size 15.
std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> args{"--render", "skin.png", "--out", "picture.png"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

struct Bad {
  std::vector<std::string> args;
  std::string err;
};

TEST(RenderOptions, BadUsesStopWithTheUsageCodeAndSayWhy) {
  // Ends inside an open quote, so each case adds the value as shown, the closing quote and the
  // newline. The cases 15 and 4097 lie one step outside the range.
  const std::string kSize = "--size: expected a whole number from 16 to 4096, got '";
  // Starts at the colon, so the refused option's name goes in front; a stray file argument is
  // named FILE.
  const std::string kNotWith = ": not with --render or --render-dir\n";
  const std::vector<Bad> cases = {
      {{"--render", "skin.png"}, "--render: needs --out PICTURE.png\n"},
      {{"--out", "picture.png"}, "--out: only with --render\n"},
      {{"--render-dir", "in"}, "--render-dir: needs --out-dir OUT\n"},
      {{"--out-dir", "out"}, "--out-dir: only with --render-dir\n"},
      {{"--render", "", "--out", "p.png"}, "--render: expected a path, got ''\n"},
      {{"--render", "s.png", "--out", ""}, "--out: expected a path, got ''\n"},
      {{"--render-dir", "", "--out-dir", "o"}, "--render-dir: expected a path, got ''\n"},
      {{"--render", "s.png", "--out", "p.png", "--render-dir", "in", "--out-dir", "out"},
       "--render and --render-dir: one or the other\n"},
      {{"--size", "64"}, "--size: only with --render or --render-dir\n"},
      {{"--model", "slim"}, "--model: only with --render or --render-dir\n"},
      {{"--no-clothing"}, "--no-clothing: only with --render or --render-dir\n"},
      {With({"--size", "15"}), kSize + "15'\n"},
      {With({"--size", "4097"}), kSize + "4097'\n"},
      {With({"--size", "1e3"}), kSize + "1e3'\n"},
      {With({"--size", "-64"}), kSize + "-64'\n"},
      {With({"--size", ""}), kSize + "'\n"},
      {With({"--model", "Slim"}), "--model: expected classic or slim, got 'Slim'\n"},
      {With({"--model", "alex\x1b"}), "--model: expected classic or slim, got 'alex?'\n"},
      {With({"--frames", "1"}), "--frames" + kNotWith},
      {With({"--headless"}), "--headless" + kNotWith},
      {With({"--window", "64x64"}), "--window" + kNotWith},
      {With({"--skin-service", "http://localhost/"}), "--skin-service" + kNotWith},
      {With({"other.png"}), "FILE" + kNotWith},
  };
  for (const Bad& b : cases) {
    std::string joined;
    for (const std::string& a : b.args) joined += a + " ";
    // The EXPECTs below don't stop the loop, so each failure needs its command line beside it.
    SCOPED_TRACE(joined);
    const app::CommandLine cl = Parse(b.args);
    EXPECT_EQ(cl.exitCode, app::kUsageExitCode);
    // Compares the whole text, so an extra message fails the case too. The escape byte in
    // "alex\x1b" has to come out as '?'.
    EXPECT_EQ(cl.err, b.err);
  }
  // CLI11's own errors keep their exit code.
  EXPECT_EQ(Parse(With({"--no-clothing=maybe"})).exitCode, app::kUsageExitCode);
  // Here --render has no value at all, unlike the empty string in the table, which gets as far as
  // the path check.
  EXPECT_EQ(Parse({"--render"}).exitCode, app::kUsageExitCode);
}

TEST(RenderOptions, GoodUsesAreParsed) {
  const app::CommandLine plain = Parse(With({}));
  ASSERT_FALSE(plain.exitCode.has_value()) << plain.err;
  EXPECT_TRUE(plain.options.Rendering());
  EXPECT_EQ(plain.options.renderSkin, "skin.png");
  EXPECT_EQ(plain.options.renderOut, "picture.png");
  // No --size was given, so this is the default; model and view stay empty when not given.
  EXPECT_EQ(plain.options.renderSize, 1024);
  EXPECT_EQ(plain.options.model, "");
  EXPECT_FALSE(plain.options.noClothing);
  EXPECT_TRUE(plain.options.view.empty());

  // Takes the smallest size, 16, and shows that --view and --gl go with --render, unlike --window
  // or --frames.
  const app::CommandLine all = Parse(
      With({"--size", "16", "--model", "slim", "--no-clothing", "--view", "0,0", "--gl", "es"}));
  ASSERT_FALSE(all.exitCode.has_value()) << all.err;
  EXPECT_EQ(all.options.renderSize, 16);
  EXPECT_EQ(all.options.model, "slim");
  EXPECT_TRUE(all.options.noClothing);
  EXPECT_FLOAT_EQ(all.options.viewYaw, 0.0f);
  EXPECT_EQ(all.options.glEs, true);
  // The upper limit is inclusive: 4096 is taken, while the table above has 4097 refused.
  EXPECT_EQ(Parse(With({"--size", "4096", "--model", "classic"})).options.renderSize, 4096);

  const app::CommandLine folder = Parse({"--render-dir", "in", "--out-dir", "out", "--size", "64"});
  ASSERT_FALSE(folder.exitCode.has_value()) << folder.err;
  EXPECT_TRUE(folder.options.Rendering());
  EXPECT_EQ(folder.options.renderDir, "in");
  EXPECT_EQ(folder.options.renderOutDir, "out");
  EXPECT_EQ(folder.options.renderSize, 64);
  // Without arguments neither picture mode is on, so Rendering() must not be true by default.
  EXPECT_FALSE(Parse({}).options.Rendering());
}

}  // namespace
