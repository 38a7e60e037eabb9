// An options strip, from a table of this test's own tied to the eraser's entry (a tool of
// one mode): hidden until
// its tool is on and hidden again when another is, its mode buttons in the UI map with the
// current mode checked, a mode button's click setting the mode the tool reads (with the click
// sound), and the strip (and each of the command table's own strips, with its tool) laid out
// beside the tool strip at every window size of the toolbar's layout cases, clear of every
// other button, of the middle and of the banner.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/Commands.h"
#include "app/core/SceneParts.h"
#include "app/diagnostics/UiMapWriter.h"
#include "app/screens/toolbar/OptionsStrip.h"
#include "engine/image/Image.h"
#include "engine/ui/Button.h"
#include "support/ToolbarTestHarness.h"

using engine::ui::Rect;
using testing_app::ToolbarHarness;

namespace {

int testMode = 0;  // the mode a tool of this test would read

const app::OptionsStripInfo kStrip{"testOptions",
                                   {{"testFace", "bucket", "Whole face", 0},
                                    {"testRegion", "bucket", "Region", 1},
                                    {"testReplace", "bucket", "Replace colour", 2}},
                                   [](const app::CommandContext&) { return &testMode; }};

struct StripHarness : ToolbarHarness {
  explicit StripHarness(glm::ivec2 window = {960, 720}) : ToolbarHarness(true, window) {
    testMode = 0;
    app::AddOptionsStrip(world, &services, toolbar(), kStrip,
                         *app::Commands::Find(app::CommandId::Eraser));
    Frames(1);
  }
  // The map's entry of that name, if listed, as the map is written after the next frame.
  std::optional<nlohmann::json> Listed(const std::string& name) {
    Frames(1);
    const nlohmann::json map = app::UiMapWriter::Build(world);
    for (const auto& w : map["widgets"])
      if (w["name"] == name) return w;
    return std::nullopt;
  }
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(OptionsStrip, ShowsWhileItsToolIsOnAndSetsTheModeItsToolReads) {
  StripHarness h;
  EXPECT_FALSE(h.Listed("testOptions")) << "rotate is on";
  EXPECT_FALSE(h.Listed("testFace"));

  h.Click("buttonEraser");
  ASSERT_TRUE(h.Listed("testOptions"));
  for (const char* mode : {"testFace", "testRegion", "testReplace"}) {
    const auto entry = h.Listed(mode);
    ASSERT_TRUE(entry) << mode;
    EXPECT_EQ((*entry)["checked"], std::string(mode) == "testFace") << mode;
  }
  EXPECT_EQ(h.Find("testRegion")->GetComponent<engine::ui::Button>()->tooltip, "Region");

  const int clicks = h.clicks();
  h.Click("testReplace");
  EXPECT_EQ(testMode, 2);
  EXPECT_EQ(h.clicks(), clicks + 1);
  EXPECT_EQ((*h.Listed("testReplace"))["checked"], true);
  EXPECT_EQ((*h.Listed("testFace"))["checked"], false);
  EXPECT_TRUE(h.ctrl().eraser->gameObject().activeSelf()) << "the tool stays";

  // Another tool: the strip goes, the mode stays for the next time.
  h.backend.KeyPress(engine::Key::P);
  h.backend.KeyRelease(engine::Key::P);
  h.Frames(1);
  EXPECT_FALSE(h.Listed("testOptions"));
  EXPECT_FALSE(h.Listed("testReplace"));
  h.Click("buttonEraser");
  EXPECT_EQ((*h.Listed("testReplace"))["checked"], true);
}

TEST(OptionsStrip, StandsBesideTheToolStripAtEveryLayoutSize) {
  // The windows of the toolbar's layout cases on which every button keeps clear of the others.
  const std::vector<glm::ivec2> windows = {
      {960, 720}, {720, 1280}, {1280, 720}, {480, 480}, {480, 900}, {900, 480}, {400, 300},
      {300, 420}, {1200, 160}, {400, 160},  {280, 240}, {242, 242}, {160, 336}};
  struct Shown {
    const char* tool;   // the tool's button
    const char* strip;  // the strip it shows
    const char* modes;  // the prefix of its mode buttons' names
  };
  const Shown strips[] = {{"buttonEraser", "testOptions", "test"},
                          {"buttonBucket", "bucketOptions", "bucket"},
                          {"buttonShade", "shadeOptions", "shade"}};
  for (const Shown& shown : strips)
    for (glm::ivec2 window : windows) {
      const std::string where = std::string(shown.strip) + " at " + std::to_string(window.x) + "x" +
                                std::to_string(window.y);
      StripHarness h(window);
      h.ads.banners.at(0)->RaiseLoaded(platform::AdCreative{
          std::make_shared<engine::Image>(640, 100), "https://vexelbrush.app/"});
      h.Frames(1);
      h.Click(shown.tool);
      h.Frames(1);
      ASSERT_TRUE(h.Find(shown.strip)) << where;

      const nlohmann::json map = app::UiMapWriter::Build(h.world);
      std::optional<Rect> banner;
      std::vector<std::pair<std::string, Rect>> buttons;
      for (const auto& w : map["widgets"]) {
        const auto& r = w["rect"];
        const Rect rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        const std::string name = w["name"];
        if (name == "bannerAd") banner = rect;
        if (name.rfind("button", 0) == 0 || name.rfind(shown.modes, 0) == 0)
          if (name != shown.strip) buttons.push_back({name, rect});
      }
      const app::OptionsStripInfo* table = app::Commands::FindOptions(shown.strip);
      // Every command on a strip (the others have no toolbar button) and the strip's modes.
      std::size_t onStrips = 0;
      for (const app::CommandInfo& c : app::Commands::All())
        onStrips += c.strip != app::ToolbarStrip::None;
      ASSERT_EQ(buttons.size(), onStrips + (table ? table->modes : kStrip.modes).size()) << where;
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto& [name, r] = buttons[i];
        EXPECT_GE(r.x, 0.0f) << name << " " << where;
        EXPECT_GE(r.y, 0.0f) << name << " " << where;
        EXPECT_LE(r.x + r.width, static_cast<float>(window.x)) << name << " " << where;
        EXPECT_LE(r.y + r.height, static_cast<float>(window.y)) << name << " " << where;
        EXPECT_FLOAT_EQ(r.width, buttons.front().second.width) << name << " one size at " << where;
        EXPECT_FALSE(banner && Overlap(r, *banner)) << name << " under the banner at " << where;
        for (std::size_t k = 0; k < i; ++k)
          EXPECT_FALSE(Overlap(r, buttons[k].second))
              << name << " over " << buttons[k].first << " at " << where;
      }
      // Beside the tool strip, on its side towards the middle.
      const Rect tools = h.RectOf("toolStrip"), strip = h.RectOf(shown.strip);
      EXPECT_FALSE(Overlap(tools, strip)) << where;
      if (window.x >= window.y)
        EXPECT_GE(strip.x, tools.x + tools.width) << where;
      else
        EXPECT_LE(strip.y + strip.height, tools.y) << where;
    }
}

TEST(OptionsStrip, TheBucketsAndTheShadeToolsStripsShowOnlyWithTheirToolAndSetItsMode) {
  ToolbarHarness h;
  const auto listed = [&h](const std::string& name) {
    h.Frames(1);
    const nlohmann::json map = app::UiMapWriter::Build(h.world);
    for (const auto& w : map["widgets"])
      if (w["name"] == name) return true;
    return false;
  };
  struct Case {
    const char* tool;
    bool bucket, shade;  // which strip shows
  };
  for (const Case& c : {Case{"buttonRotate", false, false}, Case{"buttonBucket", true, false},
                        Case{"buttonShade", false, true}, Case{"buttonPencil", false, false},
                        Case{"buttonEraser", false, false}, Case{"buttonDropper", false, false}}) {
    if (std::string(c.tool) != "buttonRotate") h.Click(c.tool);
    EXPECT_EQ(listed("bucketOptions"), c.bucket) << c.tool;
    EXPECT_EQ(listed("bucketRegion"), c.bucket) << c.tool;
    EXPECT_EQ(listed("shadeOptions"), c.shade) << c.tool;
    EXPECT_EQ(listed("shadeDarken"), c.shade) << c.tool;
  }
  // A mode button sets the mode its tool reads: its place in the tool's list of modes.
  struct Mode {
    const char* tool;
    const char* button;
    const char* name;
    int value;
  };
  for (const Mode& m : {Mode{"buttonBucket", "bucketRegion", "bucket", 1},
                        Mode{"buttonBucket", "bucketReplace", "bucket", 2},
                        Mode{"buttonBucket", "bucketFace", "bucket", 0},
                        Mode{"buttonShade", "shadeDarken", "shade", 2},
                        Mode{"buttonShade", "shadeNoise", "shade", 1},
                        Mode{"buttonShade", "shadeLighten", "shade", 0}}) {
    h.Click(m.tool);
    h.Frames(1);
    h.Click(m.button);
    EXPECT_EQ(*h.ctrl().tools->FindTool(m.name)->mode(), m.value) << m.button;
  }
}
