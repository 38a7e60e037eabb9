// The frame loop draws only what changed and sleeps when nothing is live: a scene with a few
// cells, a camera and some widgets on the headless back end, run paced as the app is (60
// frames a second, no frame limit), whose recording device counts what was drawn and whose
// clock records the sleeps the loop asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Runner.h"
#include "engine/Task.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/render/Regions.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {
namespace {

// Counts its per-frame calls: the work that must go on whether or not anything is drawn.
class FrameCounter : public Component {
 public:
  int updates = 0;

 protected:
  void OnUpdate() override { ++updates; }
};

Task WaitFrames(TaskScheduler& tasks, int frames) {
  for (int k = 0; k < frames; ++k) co_await tasks.NextFrame();
}

class RunnerRedrawTest : public ::testing::Test {
 public:  // the cases' changes reach into the scene
  RunnerRedrawTest() {
    world.SetUiSystem(&events);
    GameObject& cam = world.CreateObject("camera");
    camera = &cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 0, -10});
    auto quad = std::make_shared<Mesh>(Mesh::Quad());
    for (int i = 0; i < 3; ++i) {
      GameObject& go = world.CreateObject("cell");
      go.transform().SetLocalPosition({float(i), 0, 0});
      go.AddComponent<MeshFilter>().SetSharedMesh(quad);
      cells.push_back(&go.AddComponent<MeshRenderer>());
    }
    counter = &world.CreateObject("counter").AddComponent<FrameCounter>();
    GameObject& canvas = ui::CreateCanvas(world, "Canvas");
    panel = &ui::CreatePanel(world, canvas, "Panel", {0.2f, 0.2f, 0.2f, 1});
    panel->GetComponent<ui::RectTransform>()->Place({0, 0}, {10, 10}, {200, 100});
    label = ui::CreateText(world, *panel, "Label", "Hello").GetComponent<ui::Text>();
    sprite = std::make_shared<Image>(4, 4);
    icon = ui::CreateImage(world, canvas, "Icon", sprite).GetComponent<ui::Image>();
    icon->gameObject().GetComponent<ui::RectTransform>()->Place({0, 0}, {300, 10}, {32, 32});
    GameObject& b = ui::CreateButton(world, canvas, "Button", "Go");
    b.GetComponent<ui::RectTransform>()->Place({0, 0}, {400, 300}, {160, 40});
    button = b.GetComponent<ui::Button>();
    button->tooltip = "Go (G)";
    options.maxFps = 60.0;
  }

  void Frames(int n) {
    for (int k = 0; k < n; ++k) {
      ASSERT_TRUE(runner.Step(options));
      if (runner.lastChanges() != kNoChange) drawnChanges.push_back(runner.lastChanges());
    }
  }
  // Runs until the loop is idle (the first picture drawn, everything settled).
  void Settle() {
    for (int k = 0; k < 10 && (runner.frames() == 0 || runner.live()); ++k) Frames(1);
    ASSERT_FALSE(runner.live());
    drawnChanges.clear();
  }
  double Waited() const { return std::accumulate(backend.waits.begin(), backend.waits.end(), 0.0); }

  World world;
  backends::HeadlessBackend backend{{800, 600}};
  Runner runner{world, backend};
  ui::EventSystem events{world};
  RunOptions options;
  Camera* camera = nullptr;
  std::vector<MeshRenderer*> cells;
  FrameCounter* counter = nullptr;
  GameObject* panel = nullptr;
  ui::Text* label = nullptr;
  std::shared_ptr<Image> sprite;
  ui::Image* icon = nullptr;
  ui::Button* button = nullptr;
  std::vector<unsigned> drawnChanges;  // why each drawn frame was drawn
};

TEST_F(RunnerRedrawTest, AnIdleFrameDrawsNothingAndTheWorkGoesOn) {
  Settle();
  const auto& device = backend.recorder();
  const std::size_t begun = device.framesBegun, presents = backend.presents;
  const int updates = counter->updates;
  backend.idleWaitLimit = 0.0;  // every frame after a wait, as if input came that changed nothing
  Frames(20);
  EXPECT_EQ(device.framesBegun, begun) << "nothing drawn";
  EXPECT_EQ(backend.presents, presents) << "nothing presented";
  EXPECT_EQ(device.frameDrawCalls, 0u);
  EXPECT_EQ(device.frameUploadedBytes, 0u);
  EXPECT_EQ(counter->updates, updates + 20) << "per-frame work runs in every frame";
  EXPECT_TRUE(drawnChanges.empty());
}

// One change of each kind, made between frames: it draws exactly one frame, for its reason.
TEST_F(RunnerRedrawTest, EachKindOfChangeDrawsExactlyOnce) {
  struct Case {
    const char* what;
    std::function<void(RunnerRedrawTest&)> change;
    unsigned reason;  // kNoChange: nothing is drawn
  };
  const Case cases[] = {
      {"a cell painted",
       [](RunnerRedrawTest& t) {
         t.cells[1]->filter()->mesh().SetColor({1, 0, 0, 1});
       },
       kModelChanged},
      {"a cell painted the colour it has",
       [](RunnerRedrawTest& t) {
         t.cells[1]->filter()->mesh().SetColor({1, 0, 0, 1});
       },
       kNoChange},
      {"a cell hidden", [](RunnerRedrawTest& t) { t.cells[2]->gameObject().SetActive(false); },
       kModelChanged},
      {"the camera turned",
       [](RunnerRedrawTest& t) { t.camera->transform().SetRotation(EulerDegrees(0, 5)); },
       kCameraMoved},
      {"the window resized",
       [](RunnerRedrawTest& t) {
         t.backend.SetWindowSize({640, 480});
       },
       kWindowChanged},
      {"the window exposed", [](RunnerRedrawTest& t) { t.backend.Expose(); }, kContentsLost},
      {"a panel's colour",
       [](RunnerRedrawTest& t) {
         t.panel->GetComponent<ui::Image>()->color = {0, 0, 1, 1};
       },
       kInterfaceChanged},
      {"a label's text", [](RunnerRedrawTest& t) { t.label->text = "Goodbye"; }, kInterfaceChanged},
      {"the same text again", [](RunnerRedrawTest& t) { t.label->text = "Goodbye"; }, kNoChange},
      {"a sprite's pixels",
       [](RunnerRedrawTest& t) {
         t.sprite->SetPixel(1, 1, {1, 1, 0, 1});
       },
       kInterfaceChanged},
      {"another sprite",
       [](RunnerRedrawTest& t) { t.icon->sprite = std::make_shared<Image>(8, 8); },
       kInterfaceChanged},
      {"a fill amount", [](RunnerRedrawTest& t) { t.icon->fillAmount = 0.5f; }, kInterfaceChanged},
      {"a widget moved",
       [](RunnerRedrawTest& t) {
         t.panel->GetComponent<ui::RectTransform>()->anchoredPosition += glm::vec2(3, 0);
       },
       kInterfaceChanged},
      {"a widget hidden", [](RunnerRedrawTest& t) { t.panel->SetActive(false); },
       kInterfaceChanged},
      {"a widget shown", [](RunnerRedrawTest& t) { t.panel->SetActive(true); }, kInterfaceChanged},
  };
  backend.idleWaitLimit = 0.0;
  Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t before = runner.framesDrawn();
    const std::size_t presents = backend.presents;
    c.change(*this);
    Frames(5);
    const std::int64_t expected = c.reason == kNoChange ? 0 : 1;
    EXPECT_EQ(runner.framesDrawn() - before, expected);
    EXPECT_EQ(backend.presents - presents, static_cast<std::size_t>(expected));
    if (expected == 1 && drawnChanges.size() == 1) {
      EXPECT_NE(drawnChanges[0] & c.reason, 0u);
    }
    drawnChanges.clear();
    EXPECT_FALSE(runner.live()) << "settles again";
  }
}

// When only the model changed, the frame is redrawn and shown in the rectangle of what changed:
// the painted cell alone while the view stands still, all the model covers before and after
// once the view moved; anything else redraws the whole frame.
TEST_F(RunnerRedrawTest, OnlyTheModelsRectangleIsRedrawnWhenOnlyTheModelChanged) {
  backend.idleWaitLimit = 0.0;
  Settle();
  const PixelRect whole{0, 0, 800, 600};
  const auto contains = [](const PixelRect& r, glm::vec3 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
  };
  cells[0]->filter()->mesh().SetColor({0, 1, 0, 1});
  Frames(3);
  ASSERT_EQ(drawnChanges.size(), 1u);
  EXPECT_NE(drawnChanges[0] & kRegionOnly, 0u);
  const PixelRect painted = backend.recorder().lastRegion;
  EXPECT_FALSE(painted.empty());
  EXPECT_LT(painted.width * painted.height, whole.width * whole.height / 4);
  EXPECT_EQ(backend.lastPresented, painted) << "shown as drawn";
  EXPECT_TRUE(contains(painted, camera->WorldToScreenPoint(cells[0]->transform().position())));
  EXPECT_FALSE(contains(painted, camera->WorldToScreenPoint(cells[2]->transform().position())))
      << "the cells that kept their colour are not redrawn";

  // Turned: what it covered before and what it covers now.
  const glm::vec3 before = camera->WorldToScreenPoint(cells[0]->transform().position());
  camera->transform().SetPosition({2, 0, -10});
  drawnChanges.clear();
  Frames(3);
  ASSERT_EQ(drawnChanges.size(), 1u);
  EXPECT_NE(drawnChanges[0] & kRegionOnly, 0u);
  const PixelRect turned = backend.recorder().lastRegion;
  EXPECT_TRUE(contains(turned, before));
  for (MeshRenderer* c : cells)
    EXPECT_TRUE(contains(turned, camera->WorldToScreenPoint(c->transform().position())));

  // The interface changed too: the whole frame.
  cells[0]->filter()->mesh().SetColor({0, 0, 1, 1});
  label->text = "Both";
  drawnChanges.clear();
  Frames(3);
  ASSERT_EQ(drawnChanges.size(), 1u);
  EXPECT_EQ(drawnChanges[0] & kRegionOnly, 0u);
  EXPECT_EQ(backend.recorder().lastRegion, whole);
  EXPECT_EQ(backend.lastPresented, whole);
}

// A sprite's new pixels in an otherwise unchanged interface (a stroke in a flat view of the
// skin, which changes the model too) redraw where they show, with their neighbours, and the
// model's rectangle when that changed as well; a sprite drawn shrunk redraws its whole
// rectangle, and a changed list the whole frame.
TEST_F(RunnerRedrawTest, OnlyTheRectanglesOfChangedSpritesAndTheModelAreRedrawn) {
  backend.idleWaitLimit = 0.0;
  Settle();
  const PixelRect whole{0, 0, 800, 600};
  const auto within = [](const PixelRect& inner, const PixelRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
  };
  // The icon is 32x32 window pixels at {300, 10}, its sprite 4x4: 8x8 window pixels a pixel,
  // image rows from the bottom.
  const auto square = [](int x, int y) { return PixelRect{300 + 8 * x, 10 + 8 * (3 - y), 8, 8}; };
  sprite->SetPixel(1, 1, {1, 0, 1, 1});
  Frames(3);
  ASSERT_EQ(drawnChanges.size(), 1u);
  EXPECT_NE(drawnChanges[0] & kRegionOnly, 0u);
  const PixelRect spriteOnly = backend.recorder().lastRegion;
  EXPECT_TRUE(within(square(1, 1), spriteOnly));
  EXPECT_TRUE(within(spriteOnly, PixelRect{300 - 2, 18 - 2, 24 + 4, 24 + 4}))
      << "the pixel and its neighbours, not the whole icon";
  EXPECT_EQ(backend.lastPresented, spriteOnly);

  // Two pixels a frame apart: each frame redraws its own.
  sprite->SetPixel(3, 3, {0, 1, 0, 1});
  Frames(3);
  EXPECT_TRUE(within(square(3, 3), backend.recorder().lastRegion));
  EXPECT_FALSE(within(square(1, 1), backend.recorder().lastRegion));

  // Drawn shrunk, a pixel reaches past its square: the whole icon.
  icon->gameObject().GetComponent<ui::RectTransform>()->Place({0, 0}, {300, 10}, {2, 2});
  Frames(3);
  sprite->SetPixel(0, 0, {0, 0, 1, 1});
  drawnChanges.clear();
  Frames(3);
  ASSERT_EQ(drawnChanges.size(), 1u);
  EXPECT_EQ(backend.recorder().lastRegion, (PixelRect{300 - 2, 10 - 2, 2 + 4, 2 + 4}))
      << "the icon's rectangle with the margin";
  icon->gameObject().GetComponent<ui::RectTransform>()->Place({0, 0}, {300, 10}, {32, 32});
  Frames(3);

  // The sprite and a cell far from it: a pass each, shown as drawn.
  const std::size_t drawCalls = backend.recorder().totalModelDrawCalls;
  sprite->SetPixel(2, 2, {0, 1, 1, 1});
  cells[0]->filter()->mesh().SetColor({1, 1, 0, 1});
  drawnChanges.clear();
  Frames(3);
  ASSERT_EQ(drawnChanges.size(), 1u);
  EXPECT_NE(drawnChanges[0] & kRegionOnly, 0u);
  const std::vector<PixelRect> passes = backend.recorder().lastRegions;
  ASSERT_EQ(passes.size(), 2u);
  const glm::vec3 cell = camera->WorldToScreenPoint(cells[0]->transform().position());
  const PixelRect cellPixel{static_cast<int>(cell.x), static_cast<int>(cell.y), 1, 1};
  EXPECT_TRUE(within(square(2, 2), passes[0]) || within(square(2, 2), passes[1]));
  EXPECT_TRUE(within(cellPixel, passes[0]) || within(cellPixel, passes[1]));
  EXPECT_LT(passes[0].width * passes[0].height + passes[1].width * passes[1].height,
            Union(passes[0], passes[1]).width * Union(passes[0], passes[1]).height / 2)
      << "apart, each costs its own pixels";
  EXPECT_EQ(backend.lastPresentedRegions, passes);
  EXPECT_EQ(backend.recorder().totalModelDrawCalls - drawCalls, 1u)
      << "the model is drawn in its own pass alone";

  sprite->SetPixel(3, 3, {1, 1, 1, 1});
  label->text = "Changed";
  drawnChanges.clear();
  Frames(3);
  ASSERT_EQ(drawnChanges.size(), 1u);
  EXPECT_EQ(drawnChanges[0] & kRegionOnly, 0u);
  EXPECT_EQ(backend.recorder().lastRegion, whole);
}

// A model wholly under an opaque rect of the interface (a covering screen, inside every clip it
// is under) is not drawn; anything that might let it show through is drawn over it as usual.
TEST_F(RunnerRedrawTest, AModelUnderACoveringScreenIsNotDrawn) {
  enum Sprite { kNone, kSeeThrough, kOpaque };
  struct Case {
    const char* name;
    glm::vec2 position, size;
    Color color;
    Sprite sprite;
    glm::vec2 clip;  // {0, 0}: not clipped
    bool hidden;
  };
  const Color grey{0.1f, 0.1f, 0.1f, 1};
  const Case cases[] = {
      {"the whole window", {0, 0}, {800, 600}, grey, kNone, {0, 0}, true},
      {"a band over the model only", {0, 200}, {800, 200}, grey, kNone, {0, 0}, true},
      {"see-through", {0, 0}, {800, 600}, {0.1f, 0.1f, 0.1f, 0.98f}, kNone, {0, 0}, false},
      {"a picture with clear pixels", {0, 0}, {800, 600}, {1, 1, 1, 1}, kSeeThrough, {0, 0}, false},
      {"an opaque picture", {0, 0}, {800, 600}, {1, 1, 1, 1}, kOpaque, {0, 0}, true},
      {"under a clip that holds the model", {0, 0}, {800, 600}, grey, kNone, {800, 600}, true},
      {"under a clip short of the model", {0, 0}, {800, 600}, grey, kNone, {800, 150}, false},
      {"short of the model", {0, 0}, {800, 150}, grey, kNone, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& canvas = ui::CreateCanvas(world, "Cover canvas");
    GameObject* parent = &canvas;
    if (c.clip != glm::vec2(0, 0)) {
      parent = &ui::CreatePanel(world, canvas, "Clip", {0, 0, 0, 0});
      parent->GetComponent<ui::RectTransform>()->Place({0, 0}, {0, 0}, c.clip);
      parent->AddComponent<ui::RectMask2D>();
    }
    auto picture = std::make_shared<Image>(2, 2);
    if (c.sprite == kOpaque)
      for (int k = 0; k < 4; ++k) picture->SetPixel(k % 2, k / 2, {0.3f, 0.6f, 0.9f, 1});
    GameObject& cover = c.sprite != kNone ? ui::CreateImage(world, *parent, "Cover", picture)
                                          : ui::CreatePanel(world, *parent, "Cover", c.color);
    cover.GetComponent<ui::RectTransform>()->Place({0, 0}, c.position, c.size);
    Settle();
    EXPECT_EQ(runner.modelHidden(), c.hidden);
    const std::size_t callsWithout = 1;                 // the interface's
    cells[1]->filter()->mesh().SetColor({0, 1, 0, 1});  // a change under the cover
    Frames(2);
    EXPECT_EQ(backend.recorder().frameDrawCalls, 0u) << "nothing new in the second frame";
    cells[1]->filter()->mesh().SetColor({1, 0, 0, 1});
    Frames(1);
    EXPECT_EQ(runner.modelHidden(), c.hidden);
    EXPECT_EQ(backend.recorder().frameDrawCalls, c.hidden ? callsWithout : callsWithout + 1);
    canvas.SetActive(false);
    Frames(1);
    EXPECT_FALSE(runner.modelHidden()) << "the cover gone, the model is drawn";
    EXPECT_EQ(backend.recorder().frameDrawCalls, callsWithout + 1);
  }
}

// A pass whose region an opaque rect of the interface covers (a changed dot on a solid panel)
// is begun without a clear and drawn from that rect on; one under a see-through panel is
// cleared and drawn whole.
TEST_F(RunnerRedrawTest, APassUnderAnOpaqueRectStartsAtItWithoutAClear) {
  auto dotPixels = std::make_shared<Image>(1, 1);
  GameObject& dot = ui::CreateImage(world, *panel, "Dot", dotPixels);
  dot.GetComponent<ui::RectTransform>()->Place({0, 0}, {150, 60}, {8, 8});
  const ui::Rect panelRect{10, 10, 200, 100};
  for (const float alpha : {1.0f, 0.98f}) {
    SCOPED_TRACE(alpha);
    panel->GetComponent<ui::Image>()->color.a = alpha;
    Frames(2);
    Settle();
    dotPixels->SetPixel(0, 0, {alpha, 0, 1, 1});  // a change of pixels alone
    Frames(2);
    const auto& device = backend.recorder();
    ASSERT_EQ(device.lastRegions.size(), 1u);
    EXPECT_EQ(device.lastRegions[0], (PixelRect{160 - 2, 70 - 2, 8 + 4, 8 + 4}));
    std::size_t panelAt = device.lastUi.size();
    for (std::size_t i = 0; i < device.lastUi.size(); ++i)
      if (const auto* r = std::get_if<ui::DrawRect>(&device.lastUi[i]); r && r->rect == panelRect)
        panelAt = i;
    ASSERT_LT(panelAt, device.lastUi.size());
    EXPECT_EQ(device.lastRegionsCleared, std::vector<bool>{alpha < 1.0f});
    EXPECT_EQ(device.lastUiFirstDrawn, alpha < 1.0f ? 0u : panelAt);
  }
}

TEST_F(RunnerRedrawTest, AnIdleLoopSleepsUntilTheNextTimer) {
  Settle();
  int fired = 0;
  const float start = world.time().time();
  world.timers().After(start, 2.0f, [&] { ++fired; });
  backend.waits.clear();
  const int updates = counter->updates;
  Frames(1);
  EXPECT_EQ(fired, 1) << "the first frame after the sleep fires it";
  EXPECT_EQ(counter->updates, updates + 1) << "one frame, not two seconds of them";
  EXPECT_GE(world.time().time(), start + 2.0f);
  EXPECT_NEAR(Waited(), 2.0, 0.05);
  for (double w : backend.waits) EXPECT_LE(w, 0.25 + 1e-9) << "waits short enough to see a signal";
}

// After drawing, the loop tells once that it has waited idle for a while (main hands the heap's
// free pages back then): not during a short wait, not again until it has drawn again.
TEST_F(RunnerRedrawTest, TheLoopTellsOnceWhenItHasSettledAfterDrawing) {
  int settled = 0;
  options.settled = [&settled] { ++settled; };
  Settle();
  const auto idleFor = [this](float seconds) {
    const float until = world.time().time() + seconds;
    world.timers().After(world.time().time(), seconds, [] {});
    for (int k = 0; k < 10 && world.time().time() < until; ++k) Frames(1);
  };
  idleFor(3.0f);
  EXPECT_EQ(settled, 1);
  idleFor(3.0f);
  EXPECT_EQ(settled, 1) << "nothing drawn since";
  label->text = "Goodbye";
  Frames(1);
  ASSERT_EQ(drawnChanges.size(), 1u);
  idleFor(0.5f);
  EXPECT_EQ(settled, 1) << "too soon";
  idleFor(3.0f);
  EXPECT_EQ(settled, 2);
}

TEST_F(RunnerRedrawTest, AnEventEndsTheSleep) {
  Settle();
  world.timers().After(world.time().time(), 30.0f, [] {});
  backend.waits.clear();
  backend.PointerMove({700, 500});  // nothing there: the frame runs and draws nothing
  Frames(1);
  EXPECT_EQ(backend.waits.size(), 1u) << "the queued event answered the first wait";
  EXPECT_LT(Waited(), 0.3);
  EXPECT_TRUE(drawnChanges.empty());
}

// While something is live the loop keeps its pace (a sleep to the next frame, no event wait)
// and every frame's work runs; when it ends, the loop sleeps again.
TEST_F(RunnerRedrawTest, LiveWorkKeepsThePace) {
  bool busy = false;
  options.busy = [&busy] { return busy; };
  struct Case {
    const char* what;
    std::function<void(RunnerRedrawTest&, bool&busy)> begin, end;
  };
  const Case cases[] = {
      {"a running task",
       [](RunnerRedrawTest& t, bool&) { t.world.tasks().Start(WaitFrames(t.world.tasks(), 12)); },
       [](RunnerRedrawTest& t, bool&) { t.Frames(3); }},
      {"the pointer button held",
       [](RunnerRedrawTest& t, bool&) {
         t.backend.PointerDown({700, 500});
       },
       [](RunnerRedrawTest& t, bool&) {
         t.backend.PointerUp({700, 500});
       }},
      {"outside work under way", [](RunnerRedrawTest&, bool& b) { b = true; },
       [](RunnerRedrawTest&, bool& b) { b = false; }},
  };
  backend.idleWaitLimit = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settle();
    c.begin(*this, busy);
    Frames(1);
    backend.waits.clear();
    const int updates = counter->updates;
    const float t0 = world.time().time();
    Frames(10);
    EXPECT_TRUE(backend.waits.empty()) << "no event wait while live";
    EXPECT_NEAR(world.time().time() - t0, 10.0f / 60.0f, 1e-3f) << "at the pace";
    EXPECT_EQ(counter->updates, updates + 10);
    EXPECT_TRUE(drawnChanges.empty()) << "live, but nothing to draw";
    c.end(*this, busy);
    Frames(3);
    EXPECT_FALSE(runner.live());
  }
}

TEST_F(RunnerRedrawTest, TheTooltipsDelayWakesTheLoop) {
  Settle();
  backend.PointerMove({480, 320});  // over the button
  Frames(1);
  ASSERT_FALSE(events.tooltipVisible());
  for (int k = 0; k < 3 && runner.live(); ++k) Frames(1);  // the hover's own frames
  ASSERT_FALSE(runner.live());
  drawnChanges.clear();
  backend.waits.clear();
  Frames(1);
  EXPECT_TRUE(events.tooltipVisible()) << "shown in the frame the loop woke for";
  EXPECT_NEAR(Waited(), 0.6, 0.1);
  ASSERT_EQ(drawnChanges.size(), 1u);
  EXPECT_EQ(drawnChanges[0], kInterfaceChanged);
}

TEST_F(RunnerRedrawTest, AFocusedFieldsCaretBlinksWithoutInput) {
  GameObject& canvas = *world.Find("Canvas");
  GameObject& field = ui::CreateInputField(world, canvas, "Field", "name");
  field.GetComponent<ui::RectTransform>()->Place({0, 0}, {100, 400}, {200, 36});
  Settle();
  events.SetFocus(field.GetComponent<ui::InputField>());
  // Each flip of the caret is drawn in the frame the loop sleeps to, half a period apart.
  std::vector<float> flips;
  for (int k = 0; k < 40 && flips.size() < 5; ++k) {
    const std::int64_t drawn = runner.framesDrawn();
    Frames(1);
    if (runner.framesDrawn() > drawn) flips.push_back(world.time().time());
  }
  ASSERT_EQ(flips.size(), 5u);
  for (std::size_t k = 2; k < flips.size(); ++k)
    EXPECT_NEAR(flips[k] - flips[k - 1], 0.5f, 1.0f / 30.0f) << k;
  EXPECT_FALSE(backend.waits.empty()) << "slept between the flips";
}

TEST_F(RunnerRedrawTest, ACountedRunNeverSleepsAndStillDrawsOnlyChanges) {
  options.maxFrames = 30;
  while (runner.Step(options)) {
  }
  EXPECT_EQ(runner.frames(), 30);
  EXPECT_TRUE(backend.waits.empty());
  EXPECT_LE(runner.framesDrawn(), 3) << "the first picture, its settling, the last frame";
}

TEST_F(RunnerRedrawTest, TheLastFrameIsDrawnForItsScreenshot) {
  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("vx-redraw-shot-" + std::to_string(getpid()));
  options.maxFrames = 10;
  options.screenshotPath = shot.string();
  const std::size_t begun = backend.recorder().framesBegun;
  EXPECT_TRUE(runner.Run(options).ok());
  EXPECT_NE(runner.lastChanges() & kForced, 0u);
  EXPECT_GE(backend.recorder().framesBegun, begun + 2);
  EXPECT_TRUE(std::filesystem::exists(shot));
  std::filesystem::remove(shot);
}

TEST_F(RunnerRedrawTest, DrawEveryFrameDrawsIdleFramesToo) {
  options.drawEveryFrame = true;
  options.maxFps = 0.0;
  Frames(5);
  EXPECT_EQ(runner.framesDrawn(), 5);
  EXPECT_EQ(backend.presents, 5u);
}

}  // namespace
}  // namespace engine
