// The toolbar's layout follows the window: every button inside the window, clear of the
// others, of the advert banner at the bottom centre and of the window's middle, tools down the
// left and the other buttons down the right of a wide window, rows at the bottom and top of a
// tall one, re-laid when the window is resized; on a window too small for the buttons and the
// banner the banner gives way, and on one too small for the buttons alone still no button
// lies under the banner; the buttons are in the UI map under the names the end-to-end tests
// look for.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/SceneParts.h"
#include "app/diagnostics/UiMapWriter.h"
#include "engine/image/Image.h"
#include "support/ToolbarTestHarness.h"

using engine::ui::Rect;
using testing_app::ToolbarHarness;

namespace {

const std::vector<const char*> kTools = {"buttonRotate",  "buttonPencil", "buttonBucket",
                                         "buttonDropper", "buttonEraser", "buttonShade",
                                         "buttonColor", "buttonMirror", "buttonTextureView"};
const std::vector<const char*> kViews = {"buttonNew",         "buttonSave",    "buttonBody",
                                         "buttonClothing",    "buttonZoomIn",  "buttonZoomOut",
                                         "buttonUndo",        "buttonRedo",    "buttonMenu",
                                         "buttonPartnerApps", "buttonTovarro", "buttonTriggeredAd"};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Contains(const Rect& r, glm::vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// The widget of that name in the UI map, in window pixels, if it is listed.
std::optional<Rect> MapRect(const nlohmann::json& map, const std::string& name) {
  for (const auto& w : map["widgets"])
    if (w["name"] == name) {
      const auto& r = w["rect"];
      return Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
  return std::nullopt;
}

// A loaded advert banner, so that its place is taken whenever it is shown.
void LoadBanner(ToolbarHarness& h) {
  h.ads.banners.at(0)->RaiseLoaded(
      platform::AdCreative{std::make_shared<engine::Image>(640, 100), "https://vexelbrush.app/"});
  h.Frames(1);
}

// No button or strip lies under the banner as the UI map shows it (drawn over them, it would
// take their taps).
void ExpectNoneUnderTheBanner(ToolbarHarness& h, const std::string& where) {
  const nlohmann::json map = app::UiMapWriter::Build(h.world);
  const std::optional<Rect> banner = MapRect(map, "bannerAd");
  if (!banner) return;
  for (const auto* group : {&kTools, &kViews})
    for (const char* name : *group) {
      const std::optional<Rect> r = MapRect(map, name);
      EXPECT_TRUE(r) << name << " listed at " << where;
      EXPECT_FALSE(r && Overlap(*r, *banner)) << name << " under the banner at " << where;
    }
  for (const char* strip : {"toolStrip", "viewStrip"}) {
    const std::optional<Rect> r = MapRect(map, strip);
    EXPECT_FALSE(r && Overlap(*r, *banner)) << strip << " under the banner at " << where;
  }
}

// `side`: the share of the window's width (wide) or height (tall) within which each group's
// buttons lie, at their edge.
void ExpectLaidOut(ToolbarHarness& h, glm::ivec2 window, float minSize, float side = 0.3f) {
  const std::string where = std::to_string(window.x) + "x" + std::to_string(window.y);
  // The banner's place, in window pixels (the toolbar's canvas units are window pixels here),
  // while the banner has it.
  const Rect banner{(static_cast<float>(window.x) - app::kAdBannerWidth) * 0.5f,
                    static_cast<float>(window.y) - app::kAdBannerHeight, app::kAdBannerWidth,
                    app::kAdBannerHeight};
  const bool bannerShown = h.Find("AdBanner") != nullptr;
  const glm::vec2 middle{window.x * 0.5f, window.y * 0.5f};
  for (const char* strip : {"toolStrip", "viewStrip"}) {
    const Rect r = h.RectOf(strip);
    EXPECT_FALSE(bannerShown && Overlap(r, banner))
        << strip << " in the banner's place at " << where;
    EXPECT_FALSE(Contains(r, middle)) << strip << " over the middle of " << where;
  }
  ExpectNoneUnderTheBanner(h, where);
  std::vector<Rect> rects;
  for (const auto* group : {&kTools, &kViews})
    for (const char* name : *group) {
      const Rect r = h.RectOf(name);
      EXPECT_GE(r.x, 0.0f) << name << " " << where;
      EXPECT_GE(r.y, 0.0f) << name << " " << where;
      EXPECT_LE(r.x + r.width, static_cast<float>(window.x)) << name << " " << where;
      EXPECT_LE(r.y + r.height, static_cast<float>(window.y)) << name << " " << where;
      EXPECT_GE(std::min(r.width, r.height), minSize) << name << " " << where;
      EXPECT_FLOAT_EQ(r.width, r.height) << name << " round";
      EXPECT_FALSE(bannerShown && Overlap(r, banner))
          << name << " in the banner's place at " << where;
      if (!rects.empty()) {
        EXPECT_FLOAT_EQ(r.width, rects.front().width) << name << " one size";
      }
      for (const Rect& other : rects) EXPECT_FALSE(Overlap(r, other)) << name << " " << where;
      rects.push_back(r);
    }
  const bool wide = window.x >= window.y;
  for (const char* name : kTools) {
    const glm::vec2 c = ToolbarHarness::Centre(h.RectOf(name));
    if (wide)
      EXPECT_LT(c.x, window.x * side) << name << " on the left of " << where;
    else
      EXPECT_GT(c.y, window.y * (1.0f - side)) << name << " at the bottom of " << where;
  }
  for (const char* name : kViews) {
    const glm::vec2 c = ToolbarHarness::Centre(h.RectOf(name));
    if (wide)
      EXPECT_GT(c.x, window.x * (1.0f - side)) << name << " on the right of " << where;
    else
      EXPECT_LT(c.y, window.y * side) << name << " at the top of " << where;
  }
}

}  // namespace

TEST(ToolbarLayout, ButtonsFitTheWindowWithoutOverlapInBothShapes) {
  struct Case {
    glm::ivec2 window;
    float minSize;  // full size on ordinary windows; smaller ones shrink the buttons
    float side = 0.3f;
    bool banner = true;  // the banner keeps its place
  };
  std::vector<Case> cases = {
      Case{{960, 720}, 56.0f}, Case{{720, 1280}, 56.0f}, Case{{1280, 720}, 56.0f},
      // Small windows keep buttons a finger can hit.
      Case{{480, 480}, 44.0f}, Case{{480, 900}, 44.0f}, Case{{900, 480}, 44.0f},
      // On the small tall window the seven tools take two rows: the upper one stands a little
      // above the bottom 30 %.
      Case{{400, 300}, 24.0f}, Case{{300, 420}, 24.0f, 0.35f},
      // Down to the smallest windows that hold every button at its smallest size the buttons
      // stay inside; where they cannot keep clear of the banner as well, the banner gives way.
      Case{{1200, 160}, 24.0f, 0.3f, true}, Case{{400, 160}, 24.0f, 0.5f, false},
      Case{{280, 240}, 24.0f, 0.5f, false}, Case{{242, 242}, 24.0f, 0.5f, false},
      Case{{160, 336}, 24.0f, 0.5f, false}};
  for (int w = 336; w <= 480; w += 8) cases.push_back(Case{{w, 160}, 24.0f, 0.5f, false});
  for (const Case& c : cases) {
    ToolbarHarness h(true, c.window);
    LoadBanner(h);
    ExpectLaidOut(h, c.window, c.minSize, c.side);
    EXPECT_EQ(h.Find("bannerAd") != nullptr, c.banner) << c.window.x << "x" << c.window.y;
  }
}

TEST(ToolbarLayout, BelowTheSmallestWindowNoButtonLiesUnderTheBanner) {
  std::vector<glm::ivec2> windows = {{240, 240}, {160, 300}, {64, 64}};
  for (int w = 200; w < 336; w += 8) windows.push_back({w, 160});
  for (glm::ivec2 window : windows) {
    const std::string where = std::to_string(window.x) + "x" + std::to_string(window.y);
    ToolbarHarness h(true, window);
    LoadBanner(h);
    ExpectNoneUnderTheBanner(h, where);
    EXPECT_EQ(h.Find("bannerAd"), nullptr) << "the banner gives way at " << where;
    // A tap in the banner's place opens no advert.
    h.Tap({window.x * 0.5f, window.y - app::kAdBannerHeight * 0.5f});
    EXPECT_TRUE(h.links.opened.empty()) << where;
  }
  // Grown back, the banner has its place again.
  ToolbarHarness h(true, {240, 160});
  LoadBanner(h);
  h.backend.SetWindowSize({960, 720});
  h.Frames(1);
  EXPECT_NE(h.Find("bannerAd"), nullptr);
  ExpectLaidOut(h, {960, 720}, 56.0f);
}

TEST(ToolbarLayout, ASliverOfAWindowKeepsButtonsAtTheSmallestSizeAndWorking) {
  for (glm::ivec2 window : {glm::ivec2{1200, 90}, glm::ivec2{90, 1200}, glm::ivec2{64, 64}}) {
    const std::string where = std::to_string(window.x) + "x" + std::to_string(window.y);
    ToolbarHarness h(true, window);
    for (const auto* group : {&kTools, &kViews})
      for (const char* name : *group) {
        const Rect r = h.RectOf(name);
        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y)) << name << " " << where;
        EXPECT_FLOAT_EQ(r.width, 24.0f) << name << " " << where;
      }
    // Still a window one can grow back from: the toolbar comes back whole.
    h.backend.SetWindowSize({960, 720});
    h.Frames(1);
    ExpectLaidOut(h, {960, 720}, 56.0f);
  }
}

TEST(ToolbarLayout, ResizingTheWindowReLaysTheToolbar) {
  ToolbarHarness h;
  for (glm::ivec2 window : {glm::ivec2{720, 1280}, glm::ivec2{1024, 600}, glm::ivec2{960, 720}}) {
    h.backend.SetWindowSize(window);
    h.Frames(1);
    ExpectLaidOut(h, window, 40.0f);
  }
  // Clicks land where the buttons now are.
  h.backend.SetWindowSize({720, 1280});
  h.Frames(1);
  h.Click("buttonPencil");
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Pencil));
}

TEST(ToolbarLayout, TheUiMapListsEveryButtonByName) {
  ToolbarHarness h(false);
  auto names = [&h] {
    const nlohmann::json map = app::UiMapWriter::Build(h.world);
    std::set<std::string> out;
    for (const auto& w : map["widgets"]) out.insert(w["name"].get<std::string>());
    return out;
  };
  EXPECT_TRUE(names().count("welcomePanel"));
  h.toolbar().WelcomePanelClickedDelegate();
  h.Frames(1);
  const std::set<std::string> listed = names();
  for (const auto* group : {&kTools, &kViews})
    for (const char* name : *group) EXPECT_TRUE(listed.count(name)) << name;
  EXPECT_FALSE(listed.count("welcomePanel"));
  EXPECT_FALSE(listed.count("Icon")) << "decorations leave the pointer to their buttons";
  EXPECT_FALSE(listed.count("SelectorRing"));
}
