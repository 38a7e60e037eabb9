// The desktop gallery and share against stand-ins of our own for zenity, kdialog, xdg-email
// and xdg-open: small scripts in a scratch folder that is the whole of $PATH, which write down
// the arguments they got (one a line) and answer as the real ones do. Shows that the helpers
// get exactly their argument vectors (a file name that a shell would run stays a name), that a
// pick never blocks the frame loop, and that an export never replaces a file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/FileIo.h"
#include "platform/desktop/ChildProcess.h"
#include "platform/desktop/DesktopGallery.h"
#include "platform/desktop/DesktopShare.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DesktopHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/vx-desktop-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    fs::create_directories(bin());
    fs::create_directories(pictures());
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path bin() const { return dir / "bin"; }
  fs::path pictures() const { return dir / "Pictures"; }
  // Answers for PATH alone and reports every other variable as unset, so the settings of the
  // machine running the tests don't come through this lookup. The path is captured by value, which
  // lets the lookup outlive this call.
  EnvLookup Env() const {
    const std::string path = bin().string();
    return [path](const char* name) -> std::optional<std::string> {
      if (std::string(name) == "PATH") return path;
      return std::nullopt;
    };
  }
  // A stand-in named `name`: writes its arguments to <dir>/<name>.args, then runs `body`.
  void Script(const std::string& name, const std::string& body) {
    const fs::path file = bin() / name;
    // The stream is a temporary and closes at the end of this statement, before the script can be
    // started; Linux refuses to execute a file that is still open for writing. The arguments are
    // recorded before the body runs, so they are there even when the body waits or fails, and '>'
    // keeps only the latest run. printf '%s\n' writes an argument as it is, backslashes and
    // leading dashes included.
    std::ofstream(file) << "#!/bin/sh\n"
                        << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                        << (dir / (name + ".args")).string() << "'\n"
                        << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }
  // The arguments a stand-in got; empty until it ran.
  std::vector<std::string> Args(const std::string& name) {
    std::ifstream in(dir / (name + ".args"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Polls at least once before asking `done`, and gives up with false after 10 seconds, so a
  // helper that hangs fails the test and doesn't stall the run.
  template <class Done>
  bool PollUntil(Share& share, Done done) {
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(5ms)) {
      share.Poll();
      if (done()) return true;
    }
    return false;
  }

  fs::path dir;
};

// The lookup walks the PATH entries in order. The relative entry comes first here, so finding the
// tool in the second entry shows that the search goes on past it.
TEST_F(DesktopHelpers, FindProgramTakesOnlyExecutableFilesFromAbsoluteFolders) {
  Script("tool", "");
  std::ofstream(bin() / "plain") << "not executable";
  fs::create_directories(bin() / "folder");
  const std::string path = "relative:" + bin().string();
  // Gives the same path whatever variable is asked for.
  const EnvLookup env = [&](const char*) -> std::optional<std::string> { return path; };
  EXPECT_EQ(FindProgram("tool", env), bin() / "tool");
  EXPECT_EQ(FindProgram("plain", env), std::nullopt);
  // A folder normally carries execute permission too, so the permission bit alone would not rule
  // this one out.
  EXPECT_EQ(FindProgram("folder", env), std::nullopt);
  // bin/../bin/tool exists and is executable, so it is the slash in the name that gets it refused,
  // not a missing file.
  EXPECT_EQ(FindProgram("../bin/tool", env), std::nullopt);
  // With PATH unset there is no built-in list of folders to fall back on.
  EXPECT_EQ(FindProgram("tool", [](const char*) { return std::optional<std::string>(); }),
            std::nullopt);
}

TEST_F(DesktopHelpers, APickWaitsForTheChooserWithoutBlockingAndGivesItsPath) {
  // The chooser answers only once the test lets it.
  const fs::path go = dir / "go";
  // The name holds a command substitution. It has to come back letter for letter, as a shell that
  // evaluated it would change the name.
  const std::string picked = (pictures() / "a skin $(touch pwned).png").string();
  // Single quotes keep the script's own shell from expanding the name, so a changed answer could
  // only come from the code under test.
  Script("zenity",
         "while [ ! -e '" + go.string() + "' ]; do sleep 0.01; done\necho '" + picked + "'");
  DesktopGallery gallery(pictures(), Env());
  std::vector<std::optional<std::string>> answers;
  gallery.PickImage("", "image/*", [&](std::optional<std::string> p) { answers.push_back(p); });
  // Twenty frames of 5 ms give the chooser about 100 ms, during which no answer may arrive because
  // the file it waits for does not exist yet.
  for (int frame = 0; frame < 20; ++frame) {
    gallery.Poll();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(answers.empty()) << "still open: every Poll returned at once";
  // A second pick while one is open ends as cancelled.
  gallery.PickImage("", "image/*", [&](std::optional<std::string> p) { answers.push_back(p); });
  // A single Poll has to deliver the cancellation, since the second pick starts no chooser that
  // could be waited for.
  gallery.Poll();
  // Answers are stored in order of arrival, so index 0 belongs to the second pick. The first is
  // still open and will land at index 1.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::nullopt);

  // Creating this file ends the script's waiting loop, and the chooser then prints its path.
  std::ofstream(go) << "";
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (answers.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    gallery.Poll();
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(answers.size(), 2u);
  // echo ends its output with a newline, so this equality also requires that the newline was cut
  // off.
  EXPECT_EQ(answers[1], picked);
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  const std::vector<std::string> args = Args("zenity");
  // Guards the indexing below. The argument at index 1 is left unchecked on purpose of this test,
  // which pins only the mode and the start folder.
  ASSERT_GE(args.size(), 3u);
  EXPECT_EQ(args[0], "--file-selection");
  // The slash at the end makes the chooser open inside the folder; without it the folder would be
  // taken as the selected entry of its parent.
  EXPECT_EQ(args[2], "--filename=" + pictures().string() + "/");
}

// Each row installs at most one chooser and expects the same empty answer. What differs is the
// log: exit code 1 is a person cancelling, while another code or no chooser at all has to leave an
// error line.
TEST_F(DesktopHelpers, CancelFailureAndNoChooserEndThePickWithoutAPath) {
  struct Case {
    const char* what;
    const char* zenity;   // nullptr: not installed
    const char* kdialog;  // nullptr: not installed
    const char* logged;   // a line that must be in the log, or nullptr
  };
  const Case cases[] = {
      {"cancelled", "exit 1", nullptr, nullptr},
      {"chooser failed", "exit 5", nullptr, "File chooser zenity failed (exit code 5)"},
      {"kdialog cancelled", nullptr, "exit 1", nullptr},
      {"none", nullptr, nullptr, "No file chooser is available"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the whole PATH folder, so a chooser installed by the previous row can't be found in
    // this one.
    fs::remove_all(bin());
    fs::create_directories(bin());
    if (c.zenity) Script("zenity", c.zenity);
    if (c.kdialog) Script("kdialog", c.kdialog);
    // Created ahead of the gallery, so that lines logged while the gallery is being built are
    // captured as well.
    engine::log::Capture log;
    DesktopGallery gallery(pictures(), Env());
    EXPECT_EQ(gallery.HasChooser(), c.zenity || c.kdialog);
    // The outer optional tells whether the callback came, the inner one whether it carried a path.
    // A plain optional could not tell "no answer yet" from "cancelled".
    std::optional<std::optional<std::string>> answer;
    gallery.PickImage("", "image/*", [&](std::optional<std::string> p) { answer = p; });
    // This holds even in the row without a chooser, where the outcome is known at once: the answer
    // still waits for a Poll.
    EXPECT_FALSE(answer) << "never from inside the call";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!answer && std::chrono::steady_clock::now() < deadline) {
      gallery.Poll();
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::nullopt);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(engine::log::Level::Error, c.logged));
    }
    if (c.kdialog) {
      const std::vector<std::string> args = Args("kdialog");
      ASSERT_EQ(args.size(), 5u);
      EXPECT_EQ(args[2], "--getopenfilename");
      EXPECT_EQ(args[4], "image/png");
    }
  }
}

// Both exports are requested before the first Poll and want the same name, which an older file
// already holds, so each has to settle on a different free name.
TEST_F(DesktopHelpers, AnExportNeverReplacesAFile) {
  DesktopGallery gallery(pictures(), Env());
  const fs::path album = pictures() / "Vexelbrush";
  fs::create_directories(album);
  std::ofstream(album / "Skin42.png") << "older export";
  std::vector<std::string> written;
  for (const char* bytes : {"one", "two"})
    gallery.SaveImage(std::vector<std::uint8_t>(bytes, bytes + 3), "Vexelbrush", "Skin42.png",
                      [&](bool ok, std::string arg) {
                        EXPECT_TRUE(ok) << arg;
                        written.push_back(arg);
                      });
  EXPECT_TRUE(written.empty()) << "answers come from Poll";
  gallery.Poll();
  // Skin42.png is taken, so the first export becomes Skin42-1.png; the second finds that one taken
  // as well and becomes Skin42-2.png.
  EXPECT_EQ(written, (std::vector<std::string>{(album / "Skin42-1.png").string(),
                                               (album / "Skin42-2.png").string()}));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(ReadFile(album / "Skin42.png", bytes, 100));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "older export");
  // The second export's bytes have to be under the second name, so the reported path and the
  // content belong together.
  ASSERT_TRUE(ReadFile(album / "Skin42-2.png", bytes, 100));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "two");
  // Only the three files: no temporary left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(album), fs::directory_iterator()), 3);

  // A name that would leave the album is refused.
  bool refused = false;
  // Joined to the album, this name would land in Pictures itself, which is where the last check
  // looks for it.
  gallery.SaveImage({1}, "Vexelbrush", "../escape.png",
                    [&](bool ok, std::string) { refused = !ok; });
  gallery.Poll();
  EXPECT_TRUE(refused);
  EXPECT_FALSE(fs::exists(pictures() / "escape.png"));
}

// Unlike an export under a fixed name, numbering starts at 1 and fills gaps.
TEST_F(DesktopHelpers, ANumberedPictureTakesTheFirstFreeNumber) {
  DesktopGallery gallery(pictures(), Env());
  const fs::path album = pictures() / "Vexelbrush";
  fs::create_directories(album);
  std::ofstream(album / "Render2.png") << "older picture";       // 1 is free, 2 is not
  // The link's target does not exist, so a check that follows links would call Render3.png free.
  fs::create_symlink(album / "nowhere", album / "Render3.png");  // a link takes its name too
  std::vector<std::string> written;
  for (const char* bytes : {"one", "two"})
    gallery.SaveNumberedImage(std::vector<std::uint8_t>(bytes, bytes + 3), "Vexelbrush", "Render",
                              ".png", [&](bool ok, std::string arg) {
                                EXPECT_TRUE(ok) << arg;
                                written.push_back(arg);
                              });
  EXPECT_TRUE(written.empty()) << "answers come from Poll";
  gallery.Poll();
  // 1 is free and goes to the first picture. The second finds 1 and 2 taken by files and 3 by the
  // link, so it gets 4.
  EXPECT_EQ(written, (std::vector<std::string>{(album / "Render1.png").string(),
                                               (album / "Render4.png").string()}));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(ReadFile(album / "Render2.png", bytes, 100));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "older picture");
  // Opening the link for writing would have created its target.
  EXPECT_FALSE(fs::exists(album / "nowhere")) << "the link was not followed";
  // Render1, Render2, the link Render3 and Render4; a fifth entry would be a leftover.
  EXPECT_EQ(std::distance(fs::directory_iterator(album), fs::directory_iterator()), 4);

  bool refused = false;
  gallery.SaveNumberedImage({1}, "..", "Render", ".png",
                            [&](bool ok, std::string) { refused = !ok; });
  gallery.Poll();
  EXPECT_TRUE(refused) << "an album outside the pictures";
}

TEST_F(DesktopHelpers, ShareMailsTheFileWithExactlyItsArguments) {
  Script("xdg-email", "exit 0");
  Script("xdg-open", "exit 0");
  const fs::path file = dir / "cache dir; rm -rf x" / "Skin.png";
  DesktopShare share(Env());
  engine::log::Capture log;
  ASSERT_TRUE(share.ShareFile(file, "Awesome Skin", "Checkout this skin!"));
  // Waits until the helper has exited, so its record is complete and a fallback would have been
  // started by now.
  ASSERT_TRUE(PollUntil(share, [&] { return share.running() == 0; }));
  // Each argument is recorded on its own line, so comparing the whole list shows that none was
  // split, joined, added or reordered.
  EXPECT_EQ(Args("xdg-email"),
            (std::vector<std::string>{"--attach", file.string(), "--subject", "Awesome Skin",
                                      "--body", "Checkout this skin!"}));
  EXPECT_TRUE(Args("xdg-open").empty());
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "(xdg-email)"));
}

TEST_F(DesktopHelpers, WithoutAWorkingMailHelperShareOpensTheFolder) {
  const fs::path file = dir / "cache" / "Skin.png";
  for (const bool mailFails : {false, true}) {
    SCOPED_TRACE(mailFails ? "xdg-email fails" : "no xdg-email");
    fs::remove_all(bin());
    fs::create_directories(bin());
    // The record outlives the bin folder. Left in place, it would satisfy the second round's wait
    // before any opener had run.
    fs::remove(dir / "xdg-open.args");
    // Exit code 3 is known only once the helper has ended, after ShareFile has already reported
    // success. The fallback therefore has to start from Poll.
    if (mailFails) Script("xdg-email", "exit 3");
    Script("xdg-open", "exit 0");
    DesktopShare share(Env());
    engine::log::Capture log;
    ASSERT_TRUE(share.ShareFile(file, "Awesome Skin", "Checkout this skin!"));
    ASSERT_TRUE(PollUntil(share, [&] { return !Args("xdg-open").empty(); }));
    // The opener gets the folder holding the file, not the file itself.
    EXPECT_EQ(Args("xdg-open"), (std::vector<std::string>{(dir / "cache").string()}));
    EXPECT_TRUE(log.Contains(engine::log::Level::Info, "(xdg-open)"));
    // Lets the opener finish before the share goes away and the next round deletes the scripts.
    // The result is not checked.
    PollUntil(share, [&] { return share.running() == 0; });
  }
  // Neither helper: the share fails and says why.
  fs::remove_all(bin());
  fs::create_directories(bin());
  DesktopShare share(Env());
  // With nothing to start, the failure comes back from the call itself and needs no Poll.
  const engine::Status s = share.ShareFile(file, "Awesome Skin", "Checkout this skin!");
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("neither xdg-email nor xdg-open"), std::string::npos);
}

}  // namespace
}  // namespace platform
