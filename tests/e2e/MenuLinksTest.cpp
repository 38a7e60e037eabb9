// The menu's links in the real app under Xvfb, with real X input (xdotool): one click on the
// toolbar's menu button opens the menu, one on "More from us" closes it and hands the maker's
// site to xdg-open. A stand-in xdg-open first on PATH writes the arguments it was given to a
// file, so the run shows exactly what the desktop would have opened (and that nothing else was
// passed along). The adverts and the promotion feed point at a closed loopback port, so no
// interstitial can come between the click and the menu.
#include <sys/stat.h>

#include <cstdlib>

#include "AppSession.h"

namespace {

using namespace e2e;

class MenuLinks : public AppTest {
 protected:
  MenuLinks() : AppTest("menu-links") {}

  void SetUp() override {
    AppTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    opened_ = dir_ / "opened.txt";
    const fs::path script = bin / "xdg-open";
    {
      std::ofstream out(script);
      // One argument a line; written aside and renamed, so a reader never sees half of it.
      out << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << opened_.string() << ".tmp' && mv '"
          << opened_.string() << ".tmp' '" << opened_.string() << "'\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    hadPath_ = path != nullptr;
    // The app inherits our environment: the stand-in comes first on its PATH.
    ASSERT_EQ(setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1), 0);
  }
  void TearDown() override {
    if (hadPath_) setenv("PATH", oldPath_.c_str(), 1);
    AppTest::TearDown();
  }

  static void ClickNamed(AppSession& session, const std::string& name) {
    const json m = session.WaitForMap(
        [&name](const json& map) { return Named(map["widgets"], name) != nullptr; }, name.c_str());
    const json* w = m.is_object() ? Named(m["widgets"], name) : nullptr;
    if (!w) return;
    const auto& r = (*w)["rect"];
    session.ClickAt({r[0].get<float>() + r[2].get<float>() * 0.5f,
                     r[1].get<float>() + r[3].get<float>() * 0.5f});
  }

  // What the stand-in was given, once it has run (empty after 20 s without).
  std::string WaitForOpened() const {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(opened_);
      if (in) return std::string(std::istreambuf_iterator<char>(in), {});
      std::this_thread::sleep_for(50ms);
    }
    return "";
  }

  fs::path opened_;
  std::string oldPath_;
  bool hadPath_ = false;
};

TEST_F(MenuLinks, MoreFromUsHandsTheSiteToXdgOpen) {
  AppSession session(dir_);
  ASSERT_TRUE(
      session.StartPastWelcome({"--window", "960x720", "--ad-service", "http://127.0.0.1:9/",
                                "--promo-service", "http://127.0.0.1:9"}));
  ClickNamed(session, "buttonMenu");
  const json menu = session.WaitForMap(
      [](const json& m) { return m.value("screens", json()) == json::array({"menuCanvas"}); },
      "the menu");
  ASSERT_TRUE(menu.is_object());
  ASSERT_NE(Named(menu["widgets"], "buttomMoreFromUs"), nullptr);
  EXPECT_FALSE(fs::exists(opened_)) << "nothing opened before the button";

  ClickNamed(session, "buttomMoreFromUs");
  session.WaitForMap([](const json& m) { return m.value("screens", json()) == json::array(); },
                     "the menu closed");
  EXPECT_EQ(WaitForOpened(), "https://vexelbrush.app/\n") << "one argument: the maker's site";
  EXPECT_FALSE(session.QuitWithEscape("menu_links.png").empty());
}

}  // namespace
