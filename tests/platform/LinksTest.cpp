// Opening addresses on the desktop: which addresses are opened and which refused (outside
// input from feeds and adverts must never reach xdg-open with a scheme of its own), the store
// link turned into the store's web page, and a stand-in xdg-open first on $PATH that writes
// down its arguments, so the exact argument vector is seen: an address with quotes, semicolons
// and a command substitution arrives as one argument and runs nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/desktop/DesktopLinks.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(DesktopLinksAddress, OpensOnlyWebAndStoreAddresses) {
  struct Case {
    const char* url;
    std::optional<std::string> opened;
  };
  const Case cases[] = {
      {"https://vexelbrush.app/", "https://vexelbrush.app/"},
      {"http://127.0.0.1:8080/x?y=1#z", "http://127.0.0.1:8080/x?y=1#z"},
      {"HTTPS://Example.org", "HTTPS://Example.org"},
      {"https://[::1]:9000/p", "https://[::1]:9000/p"},
      {"https://games.vexelbrush.app/a%20b/'q';\"r\"",
       "https://games.vexelbrush.app/a%20b/'q';\"r\""},
      {"https://user@vexelbrush.app:65535/", "https://user@vexelbrush.app:65535/"},
      {"market://details?id=app.vexelbrush.quillon",
       "https://play.google.com/store/apps/details?id=app.vexelbrush.quillon"},
      {"MARKET://details?id=a_b.C9&referrer=x",
       "https://play.google.com/store/apps/details?id=a_b.C9"},
      {"file:///etc/passwd", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"intent://scan/#Intent;scheme=zxing;end", std::nullopt},
      {"data:text/html,<b>x</b>", std::nullopt},
      {"/usr/bin/xterm", std::nullopt},
      {"vexelbrush.app", std::nullopt},
      {"", std::nullopt},
      {"--help", std::nullopt},
      {"ftp://example.org/", std::nullopt},
      {"https://", std::nullopt},
      {"https:///path", std::nullopt},
      {"https://exa mple.org/", std::nullopt},
      {"https://example.org:/", std::nullopt},
      {"https://example.org:80a/", std::nullopt},
      {"http:example.org", std::nullopt},
      {"https://example.org/\nx", std::nullopt},
      // Where a browser and a reader of the text would go to different hosts, or the text
      // cannot be one request line.
      {"https://evil.test\\@example.com/", std::nullopt},
      {"https://example.com\\.evil.test/", std::nullopt},
      {"https://games.vexelbrush.app/a b/", std::nullopt},
      {"https://games.vexelbrush.app/\tx", std::nullopt},
      {"https://games.vexelbrush.app/\x7f", std::nullopt},
      {"https://:443/", std::nullopt},
      {"https://example.org:65536/", std::nullopt},
      {"https://example.org:183910/", std::nullopt},
      {"https://example.org:0/", std::nullopt},
      {"https://[]/", std::nullopt},
      {"market://details?id=", std::nullopt},
      {"market://details?id=a;rm -rf", std::nullopt},
      {"market://details?id=x;touch", std::nullopt},
      {"market://details?id=x\\y", std::nullopt},
      {"market://details?id=a%2Fb", std::nullopt},
      {"market://search?q=skins", std::nullopt},
      {"market://details?other=1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Comparing optionals keeps a refusal distinct from an accepted but empty result.
    EXPECT_EQ(DesktopLinks::BrowserAddress(c.url), c.opened);
  }
}

class DesktopLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/vx-links-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    fs::create_directories(dir / "bin");
    // A folder that exists but holds no xdg-open, for searches that must come up empty or move on.
    fs::create_directories(dir / "empty");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The lambda keeps its own copy of path, so the lookup stays valid after the caller's temporary
  // string is gone. Every name but PATH reads as unset.
  EnvLookup PathOf(const std::string& path) const {
    return [path](const char* name) -> std::optional<std::string> {
      if (std::string(name) == "PATH") return path;
      return std::nullopt;
    };
  }
  // A stand-in xdg-open that writes its arguments, one a line, to <dir>/args.
  void StandIn() {
    const fs::path file = dir / "bin" / "xdg-open";
    // The script fills args.tmp and then renames it within the same folder, so args appears
    // complete or not at all, and WaitForArgs can treat its existence as the signal to read. The
    // quoted "$@" keeps each argument whole, and printf with %s prints backslashes and percent
    // signs unchanged.
    std::ofstream(file) << "#!/bin/sh\n"
                        << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                        << (dir / "args.tmp").string() << "'\nmv '" << (dir / "args.tmp").string()
                        << "' '" << (dir / "args").string() << "'\n";
    // A newly written file has no execute permission, and the script could not be started without
    // it. The temporary stream above was flushed and closed at the end of its statement.
    fs::permissions(file, fs::perms::owner_all);
  }
  std::vector<std::string> WaitForArgs() {
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < deadline && !fs::exists(dir / "args");)
      std::this_thread::sleep_for(5ms);
    std::ifstream in(dir / "args");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Removed so that a second OpenUrl in the same test waits for its own file and does not read
    // the earlier one.
    fs::remove(dir / "args");
    return lines;
  }

  fs::path dir;
};

TEST_F(DesktopLinksTest, XdgOpenGetsTheAddressAsItsOneArgument) {
  StandIn();
  // Our stand-in first; a folder without one after it.
  DesktopLinks links(PathOf((dir / "bin").string() + ":" + (dir / "empty").string()));
  // ${IFS} takes the place of a space, since an address with a real space is refused before
  // anything starts. A shell that parsed this text would split it at the semicolon and create the
  // file pwned.
  const std::string tricky =
      "https://vexelbrush.app/a;touch${IFS}'" + (dir / "pwned").string() + "';\"$(touch${IFS}x)\"";
  ASSERT_TRUE(links.OpenUrl(tricky).ok());
  // The expected list has exactly one element, so a split address or an extra option would both
  // fail here.
  EXPECT_EQ(WaitForArgs(), std::vector<std::string>{tricky});
  EXPECT_FALSE(fs::exists(dir / "pwned")) << "nothing of the address ran";

  ASSERT_TRUE(links.OpenUrl("market://details?id=app.vexelbrush.dunselk").ok());
  EXPECT_EQ(WaitForArgs(), std::vector<std::string>{"https://play.google.com/store/apps/"
                                                    "details?id=app.vexelbrush.dunselk"});
  // args appears when the script's last command renames it, slightly before the script itself
  // ends. Reap is therefore called until it reports no helper left, for ten seconds at most.
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       links.Reap() > 0 && std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(links.Reap(), 0u) << "the ended helpers are reaped";
}

TEST_F(DesktopLinksTest, ARefusedAddressIsLoggedEscapedAndNeverStartsAnything) {
  StandIn();
  DesktopLinks links(PathOf((dir / "bin").string()));
  engine::log::Capture log;
  // The address ends in a terminal control sequence, so printing it raw would act on the terminal
  // of whoever reads the log.
  const engine::Status s = links.OpenUrl("javascript:alert(1)\x1b[2J");
  EXPECT_EQ(s.kind(), engine::ErrorKind::Invalid);
  EXPECT_TRUE(log.Contains("'javascript:alert(1)\\x1b[2J'"))
      << "logged, the control character escaped";
  EXPECT_EQ(links.OpenUrl("file:///etc/passwd").kind(), engine::ErrorKind::Invalid);
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(fs::exists(dir / "args"));
}

TEST_F(DesktopLinksTest, WithoutXdgOpenOnPathItSaysSo) {
  DesktopLinks links(PathOf((dir / "empty").string()));
  engine::log::Capture log;
  // This address is one that would be opened, so NotFound comes from the search for xdg-open and
  // not from a refusal.
  EXPECT_EQ(links.OpenUrl("https://vexelbrush.app/").kind(), engine::ErrorKind::NotFound);
  EXPECT_TRUE(log.Contains("xdg-open is not on PATH"));
  // Here PATH itself is unset, as opposed to naming a folder without the program; both must end in
  // the same error kind.
  DesktopLinks noPath([](const char*) { return std::optional<std::string>(); });
  EXPECT_EQ(noPath.OpenUrl("https://vexelbrush.app/").kind(), engine::ErrorKind::NotFound);
}

}  // namespace
}  // namespace platform
