// The recent colours in the whole editor: a painting stroke adds its colour at its end (the
// eraser, the dropper and a stroke that changed nothing add none), the colour options screen
// shows them as swatches, most recent first, and a tap on one picks it; the settings keep them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/core/RecentColors.h"
#include "app/diagnostics/UiMapWriter.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/ToolTestHarness.h"

namespace testing_app {
namespace {

struct Recent : ToolHarness {
  using ToolHarness::ToolHarness;
  const std::vector<engine::Color>& recent() { return sceneRoot().recentColors().colors(); }
  app::ColorOptionCanvas& options() { return *sceneRoot().view->colorOptionCanvas; }
  // The shown widgets of the UI map whose names start with "recentColor".
  std::vector<std::string> Swatches() {
    std::vector<std::string> names;
    const nlohmann::json map = app::UiMapWriter::Build(world);
    for (const auto& w : map["widgets"]) {
      const std::string name = w["name"];
      if (name.rfind("recentColor", 0) == 0) names.push_back(name);
    }
    return names;
  }
  void TapWidget(engine::GameObject& go) {
    const engine::ui::Rect r = engine::ui::ScreenRectOf(go);
    Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
};

TEST(RecentColorsScreenTest, PaintedColoursBecomeSwatchesAndATapPicksOne) {
  Recent h;
  app::BodyPart& face = h.Face("Head.front");
  h.UseTool(h.ctrl().pencil);
  h.Paint(kInk);
  h.Stroke({h.At(face, 1, 1), h.At(face, 2, 1), h.At(face, 3, 1)});
  EXPECT_EQ(h.recent(), (std::vector<engine::Color>{kInk})) << "once per stroke";
  h.UseTool(h.ctrl().bucket);
  h.Paint(kInk2);
  h.Tap(h.At(h.Face("Body.front"), 2, 2));
  h.Paint(kInk);
  h.Tap(h.At(h.Face("Body.front"), 2, 2));  // the face holds kInk2: it changes, kInk moves up
  h.Paint(kInk2);
  h.Tap(h.At(h.Face("Body.front"), 2, 2));
  EXPECT_EQ(h.recent(), (std::vector<engine::Color>{kInk2, kInk}));

  const engine::Color unused{0.3f, 0.3f, 0.9f, 1.0f};
  h.Paint(unused);
  h.UseTool(h.ctrl().eraser);
  h.Tap(h.At(face, 1, 1));
  h.UseTool(h.ctrl().pencil);
  h.Tap(h.Beside());  // paints nothing
  h.UseTool(h.ctrl().dropper);
  h.Tap(h.At(face, 2, 1));
  EXPECT_EQ(h.recent(), (std::vector<engine::Color>{kInk2, kInk}))
      << "the eraser, the dropper and a stroke beside the model add nothing";
  EXPECT_EQ(h.settings.GetString(app::RecentColors::kSettingsKey),
            app::RecentColors::Encode({kInk2, kInk}));

  h.sceneRoot().screens().Open(h.options().gameObject());
  h.Frames(1);
  EXPECT_EQ(h.Swatches(), (std::vector<std::string>{"recentColor0", "recentColor1"}));
  EXPECT_EQ(h.options().recentColors[0]->color, kInk2);
  EXPECT_EQ(h.options().recentColors[1]->color, kInk);
  h.TapWidget(h.options().recentColors[1]->gameObject());
  EXPECT_EQ(h.sceneRoot().colors().current(), kInk);
  EXPECT_FALSE(h.options().gameObject().activeSelf()) << "one tap picks and closes";
  EXPECT_EQ(h.sceneRoot().view->colorPickerNew->currentColor, kInk) << "the picker follows";
  EXPECT_EQ(h.recent(), (std::vector<engine::Color>{kInk2, kInk})) << "picking is not painting";
}

TEST(RecentColorsScreenTest, EightSwatchesFitTheCardAtEveryWindowSize) {
  for (const glm::ivec2 window :
       {glm::ivec2(960, 720), glm::ivec2(320, 240), glm::ivec2(1920, 1080)}) {
    Recent h(window);
    for (int k = 0; k < 9; ++k) h.sceneRoot().recentColors().Add({k / 9.0f, 0.5f, 0.2f, 1.0f});
    h.sceneRoot().screens().Open(h.options().gameObject());
    h.Frames(2);
    ASSERT_EQ(h.Swatches().size(), 8u) << window.x;
    const nlohmann::json map = app::UiMapWriter::Build(h.world);
    for (const auto& w : map["widgets"]) {
      const std::vector<float> r = w["rect"];
      EXPECT_GE(r[0], 0.0f) << w["name"] << " at " << window.x;
      EXPECT_GE(r[1], 0.0f) << w["name"];
      EXPECT_LE(r[0] + r[2], window.x + 0.5f) << w["name"];
      EXPECT_LE(r[1] + r[3], window.y + 0.5f) << w["name"];
    }
  }
}

}  // namespace
}  // namespace testing_app
