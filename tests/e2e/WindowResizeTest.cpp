// The real app under Xvfb with its window resized from outside (xdotool windowsize, as a window
// manager's drag or maximise does): whatever the new size, larger or smaller than the window
// opened at, and however fast the sizes come, the app lives on, its UI map's window follows, the
// model still turns, and the last frame fills the window at its last size.
#include <sstream>

#include "AppSession.h"

namespace {

using namespace e2e;

class WindowResize : public AppTest {
 protected:
  WindowResize() : AppTest("window-resize") {}
};

TEST_F(WindowResize, TheAppLivesAtEverySizeAndItsMapFollows) {
  int screenW = 0, screenH = 0;
  const auto geometry = Output({"xdotool", "getdisplaygeometry"});
  ASSERT_TRUE(geometry);
  std::istringstream(*geometry) >> screenW >> screenH;
  ASSERT_GT(screenW, 0);

  AppSession session(dir_);
  ASSERT_TRUE(
      session.StartPastWelcome({"--window", "960x720", "--ad-service", "http://127.0.0.1:9/",
                                "--promo-service", "http://127.0.0.1:9"}));
  // Each from the one before: a pixel each way about the opening size, a portrait window, and
  // the whole screen (what a maximise without a window manager comes to).
  const std::vector<glm::ivec2> sizes = {{961, 720}, {960, 721}, {959, 720},
                                         {960, 719}, {720, 960}, {screenW, screenH}};
  for (const glm::ivec2 size : sizes) {
    const std::string what = "the window at " + std::to_string(size.x) + "x" +
                             std::to_string(size.y) + " (the app alive after the resize)";
    ASSERT_EQ(Xdo({"windowsize", session.window(), std::to_string(size.x), std::to_string(size.y)}),
              0);
    ASSERT_TRUE(session
                    .WaitForMap(
                        [size](const json& m) {
                          return m["window"]["width"] == size.x && m["window"]["height"] == size.y;
                        },
                        what.c_str())
                    .is_object());
  }
  // A burst, as a window manager's drag sends them: the size changes again while the app draws
  // the one before, down to slivers. It ends at the whole screen.
  for (int k = 0; k < 80; ++k) {
    const glm::ivec2 size = k % 16 == 15 ? glm::ivec2(1 + k % 3, 1 + k % 5)
                                         : glm::ivec2(200 + k * 397 % 1000, 150 + k * 263 % 800);
    ASSERT_EQ(Xdo({"windowsize", session.window(), std::to_string(size.x), std::to_string(size.y)}),
              0);
  }
  ASSERT_EQ(Xdo({"windowsize", session.window(), std::to_string(screenW), std::to_string(screenH)}),
            0);
  ASSERT_TRUE(session
                  .WaitForMap(
                      [&](const json& m) {
                        return m["window"]["width"] == screenW && m["window"]["height"] == screenH;
                      },
                      "the window at the screen's size after a burst of resizes")
                  .is_object());
  // Frames that redraw only the model's rectangle, at the new size.
  const glm::vec2 centre = glm::vec2(sizes.back()) * 0.5f;
  session.Drag(centre - glm::vec2(80.0f, 0.0f), centre + glm::vec2(80.0f, 0.0f));
  const engine::Image shot = session.QuitWithEscape("window_resized.png");
  ASSERT_EQ(shot.width(), sizes.back().x);
  ASSERT_EQ(shot.height(), sizes.back().y);
  // The window's far corners, beyond the size it opened at, show the background as the near
  // one does (rows bottom-up).
  const engine::Rgba8 background = shot.GetPixel8(0, shot.height() - 1);
  EXPECT_TRUE(Near(shot.GetPixel8(shot.width() - 1, shot.height() - 1), background));
  EXPECT_TRUE(Near(shot.GetPixel8(shot.width() - 1, 0), background));
}

}  // namespace
