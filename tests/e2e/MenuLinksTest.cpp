// The menu's links in the real app under Xvfb, with real X input (xdotool): one click on the
// toolbar's menu button opens the menu, one on "More from us" closes it and hands the maker's
// site to xdg-open. A stand-in xdg-open first on PATH writes the arguments it was given to a
// file, so the run shows exactly what the desktop would have opened (and that nothing else was
// passed along). The adverts and the promotion feed point at a closed loopback port, so no
// interstitial can come between the click and the menu.
#include <cstdlib>

#include "AppSession.h"
#include "StandInOpener.h"

namespace {

using namespace e2e;

class MenuLinks : public OpenerAppTest {
 protected:
  MenuLinks() : OpenerAppTest("menu-links") {}
};

TEST_F(MenuLinks, MoreFromUsHandsTheSiteToXdgOpen) {
  AppSession session(dir_);
  ASSERT_TRUE(
      session.StartPastWelcome({"--window", "960x720", "--ad-service", "http://127.0.0.1:9/",
                                "--promo-service", "http://127.0.0.1:9"}));
  session.ClickNamed("buttonMenu");
  const json menu = session.WaitForMap(
      [](const json& m) { return m.value("screens", json()) == json::array({"menuCanvas"}); },
      "the menu");
  ASSERT_TRUE(menu.is_object());
  ASSERT_NE(Named(menu["widgets"], "buttonMoreFromUs"), nullptr);
  EXPECT_FALSE(opener_->AnythingOpened()) << "nothing opened before the button";

  session.ClickNamed("buttonMoreFromUs");
  session.WaitForMap([](const json& m) { return m.value("screens", json()) == json::array(); },
                     "the menu closed");
  EXPECT_EQ(opener_->WaitForOpened(), "https://vexelbrush.app/\n")
      << "one argument: the maker's site";
  EXPECT_FALSE(session.QuitWithEscape("menu_links.png").empty());
}

}  // namespace
