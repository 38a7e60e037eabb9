// The storage permissions in the headless editor with the fake platform: on the desktop and
// on level 33 only the log line; on level 32 both permissions asked for at start, the write
// dialog first while write is missing, then the read dialog, each on the screen stack (so the
// editor waits under it), each button asking again through a real click, and each dialog gone
// in the first pass after its permission is granted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/diagnostics/UiMapWriter.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "platform/Permissions.h"
#include "support/AppHarness.h"

namespace testing_app {
namespace {

using platform::kReadExternalStorage;
using platform::kWriteExternalStorage;
using Strings = std::vector<std::string>;

const char kNotAndroid[] = "Not running on android. No need to check for permission.";
const char kAfter33[] = "After android 33. No need to ask for permission.";
const char kAsking[] = "Start asking for permission.";

// The platform is set before the first frame (the level is read at creation); the welcome
// panel is then tapped away as its follow-up would, so the dialogs are in reach.
struct PermissionsHarness : AppHarness {
  PermissionsHarness(bool android, int level, const Strings& granted) {
    permissions.android = android;
    permissions.level = level;
    permissions.granted = {granted.begin(), granted.end()};
    Frames(1);
    sceneRoot().view->masterCanvas->WelcomePanelClickedDelegate();
    Frames(1);
  }
  Strings Screens() {
    Strings names;
    const nlohmann::json map = app::UiMapWriter::Build(world);
    for (const auto& n : map["screens"]) names.push_back(n);
    return names;
  }
  // The lines of the controller, in order.
  Strings Lines() {
    Strings out;
    for (const engine::log::Line& l : log.lines())
      if (l.text == kNotAndroid || l.text == kAfter33 || l.text == kAsking) out.push_back(l.text);
    return out;
  }
  void Click(const std::string& name) {
    engine::GameObject* button = nullptr;
    for (const auto& go : world.objects())
      if (go->name() == name && go->activeInHierarchy()) button = go.get();
    ASSERT_NE(button, nullptr) << name;
    const engine::ui::Rect r = engine::ui::ScreenRectOf(*button);
    const glm::vec2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    backend.PointerMove(p);
    backend.PointerDown(p);
    Frames(1);
    backend.PointerUp(p);
    Frames(1);
  }
  void Grant(const char* permission) {
    permissions.granted.insert(permission);
    Frames(1);
  }

  engine::log::Capture log;
};

TEST(PermissionControllerTest, OnTheDesktopAndFromLevel33OnlyTheLogLine) {
  struct Case {
    bool android;
    int level;
    const char* line;
  } const cases[] = {{false, 0, kNotAndroid},
                     {false, 32, kNotAndroid},
                     {true, 33, kAfter33},
                     {true, 34, kAfter33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + std::to_string(c.level));
    PermissionsHarness h(c.android, c.level, {});
    h.Frames(3);
    EXPECT_EQ(h.Lines(), Strings{c.line});
    EXPECT_TRUE(h.permissions.requests.empty());
    EXPECT_TRUE(h.Screens().empty()) << "no dialog, though nothing is granted";
  }
}

TEST(PermissionControllerTest, Level32AsksForBothAndKeepsADialogUpWhileEitherIsMissing) {
  PermissionsHarness h(true, 32, {});
  EXPECT_EQ(h.Lines(), Strings{kAsking});
  EXPECT_EQ(h.permissions.requests, (Strings{kWriteExternalStorage, kReadExternalStorage}));
  EXPECT_EQ(h.Screens(), Strings{"dialogWrite"}) << "write first, the read dialog untouched";
  EXPECT_FALSE(h.sceneRoot().screens().empty()) << "the editor waits under it";

  // The system refused: the dialog stays and its button asks again.
  h.permissions.requests.clear();
  h.Click("requestWritePermission");
  EXPECT_EQ(h.permissions.requests, Strings{kWriteExternalStorage});
  EXPECT_EQ(h.Screens(), Strings{"dialogWrite"});

  h.Grant(kWriteExternalStorage);
  EXPECT_EQ(h.Screens(), Strings{"dialogRead"}) << "in the first pass after the grant";
  h.permissions.requests.clear();
  h.Click("requestReadPermission");
  EXPECT_EQ(h.permissions.requests, Strings{kReadExternalStorage});

  h.Grant(kReadExternalStorage);
  EXPECT_TRUE(h.Screens().empty());
  EXPECT_TRUE(h.sceneRoot().screens().empty());
  h.Frames(3);
  EXPECT_TRUE(h.Screens().empty());
  EXPECT_EQ(h.Lines(), Strings{kAsking}) << "logged once, at start";
}

TEST(PermissionControllerTest, Level32WithOneGrantedAsksForAndShowsOnlyTheOther) {
  {
    PermissionsHarness h(true, 32, {kWriteExternalStorage});
    EXPECT_EQ(h.permissions.requests, Strings{kReadExternalStorage});
    EXPECT_EQ(h.Screens(), Strings{"dialogRead"});
  }
  {
    PermissionsHarness h(true, 32, {kReadExternalStorage});
    EXPECT_EQ(h.permissions.requests, Strings{kWriteExternalStorage});
    EXPECT_EQ(h.Screens(), Strings{"dialogWrite"});
    h.Grant(kWriteExternalStorage);
    EXPECT_TRUE(h.Screens().empty());
  }
  {
    PermissionsHarness h(true, 32, {kWriteExternalStorage, kReadExternalStorage});
    EXPECT_EQ(h.Lines(), Strings{kAsking});
    EXPECT_TRUE(h.permissions.requests.empty());
    EXPECT_TRUE(h.Screens().empty());
  }
}

}  // namespace
}  // namespace testing_app
