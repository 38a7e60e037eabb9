// The arm shape in the real app under Xvfb, by UI-map names: open the body-parts viewer, click
// its arms button, and the map says slim with the right arm's front 3 wide; close the viewer,
// Ctrl+Z, and the map says classic again with the front 4 wide.
#include "AppSession.h"

namespace {

using namespace e2e;

class ArmShapeSwitch : public AppTest {
 protected:
  ArmShapeSwitch() : AppTest("arms") {}
};

bool Shows(const json& m, const char* model, int frontWidth) {
  const json* front = Named(m["faces"], "RightArm.front");
  return m.value("model", "") == model && front && front->value("width", 0) == frontWidth;
}

TEST_F(ArmShapeSwitch, TheViewersArmsButtonMakesTheModelSlimAndUndoTakesItBack) {
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720"}));
  ASSERT_TRUE(Shows(session.Map(), "classic", 4)) << "the default skin has classic arms";
  ASSERT_TRUE(session.ClickNamed("buttonBody"));
  ASSERT_TRUE(session.ClickNamed("buttonArms"));
  EXPECT_TRUE(session
                  .WaitForMap([](const json& m) { return Shows(m, "slim", 3); },
                              "slim arms, RightArm.front 3 wide")
                  .is_object());
  ASSERT_TRUE(session.ClickNamed("buttonOk"));
  session.WaitForMap([](const json& m) { return Named(m["widgets"], "buttonArms") == nullptr; },
                     "the viewer closed");
  session.Key("ctrl+z");
  EXPECT_TRUE(
      session.WaitForMap([](const json& m) { return Shows(m, "classic", 4); }, "classic arms again")
          .is_object());
  session.QuitWithEscape("arms_undone.png");
}

}  // namespace
