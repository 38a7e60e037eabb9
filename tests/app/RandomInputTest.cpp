// Thousands of random pointer, key and text events over every screen of the editor: nothing
// crashes (the sanitizers watch), exactly one tool is on in every frame, and undoing back to
// the baseline restores the baseline's cells exactly.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "app/history/UndoRedoController.h"
#include "app/model/BodyPart.h"
#include "app/tools/CameraController.h"
#include "app/tools/PaintTool.h"
#include "support/AppHarness.h"

using testing_app::AppHarness;

namespace {

int ToolsOn(app::RootController& root) {
  const engine::Component* tools[] = {root.camera, root.pencil, root.bucket, root.eraser,
                                      root.dropper};
  int on = 0;
  for (const engine::Component* t : tools) on += t && t->IsActiveAndEnabled();
  return on;
}

// How much of the editor a run reached, so a run that never left the welcome panel fails.
struct Reach {
  int framesWithAScreenOpen = 0;
  std::set<int> toolsUsed;
};

void Scramble(AppHarness& h, std::uint32_t seed, int frames, Reach& reach) {
  std::mt19937 rng(seed);
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  const char* texts[] = {"3b99d8",
                         "#FF00ff",
                         "12 34 5g",
                         "zz\x01\x7f",
                         "\xc3\xa9\xe2\x82\xac",
                         "\xff\xfe",
                         "0123456789abcdef0123456789abcdef",
                         "6",
                         " "};
  const engine::Key keys[] = {engine::Key::Z,    engine::Key::Y,      engine::Key::P,
                              engine::Key::B,    engine::Key::E,      engine::Key::I,
                              engine::Key::R,    engine::Key::C,      engine::Key::Backspace,
                              engine::Key::Left, engine::Key::Return, engine::Key::Delete,
                              engine::Key::Plus, engine::Key::Minus,  engine::Key::Home};
  app::RootController& root = *h.sceneRoot().controller;
  bool held = false;
  glm::vec2 size = h.backend.WindowSize();
  for (int f = 0; f < frames; ++f) {
    const auto sw = static_cast<unsigned>(size.x), sh = static_cast<unsigned>(size.y);
    // Mostly over the model in the middle, sometimes anywhere, now and then off the window.
    // One draw a statement: the order of a call's arguments is unspecified, and g++ and clang
    // differ, which would give each compiler another run (y is drawn first, as g++ did).
    glm::vec2 p;
    if (chance(60)) {
      const float y = size.y * (0.1f + 0.8f * (rng() % 1000) / 1000.0f);
      p = glm::vec2(size.x * (0.3f + 0.4f * (rng() % 1000) / 1000.0f), y);
    } else {
      const float y = static_cast<float>(rng() % (sh + 40)) - 20.0f;
      p = glm::vec2(static_cast<float>(rng() % (sw + 40)) - 20.0f, y);
    }
    h.backend.PointerMove(p);
    if (chance(12)) {
      held = !held;
      held ? h.backend.PointerDown(p) : h.backend.PointerUp(p);
    }
    if (chance(6)) {
      engine::KeyMods mods;
      mods.ctrl = chance(40);
      mods.shift = chance(20);
      h.backend.KeyPress(keys[rng() % std::size(keys)], mods);
    }
    if (chance(4)) h.backend.Type(texts[rng() % std::size(texts)]);
    if (chance(2)) h.backend.Wheel(chance(50) ? 1.0f : -1.0f);
    if (chance(1)) {
      size = chance(50) ? glm::vec2(960, 720) : glm::vec2(720, 1280);
      h.backend.SetWindowSize(size);
    }
    h.Frames(1);
    ASSERT_FALSE(h.world.quitRequested());
    ASSERT_EQ(ToolsOn(root), 1) << "frame " << f << " of seed " << seed;
    reach.framesWithAScreenOpen += !root.AllowAction();
    const engine::Component* tools[] = {root.camera, root.pencil, root.bucket, root.eraser,
                                        root.dropper};
    for (int t = 0; t < 5; ++t)
      if (tools[t]->IsActiveAndEnabled()) reach.toolsUsed.insert(t);
  }
  h.backend.PointerUp({0, 0});
  h.Frames(1);
}

}  // namespace

TEST(RandomInput, EveryScreenSurvivesAndUndoReturnsToTheBaseline) {
  Reach reach;
  std::size_t steps = 0;
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    AppHarness h;
    h.Frames(200);  // past the welcome wait; random taps dismiss the panel
    Scramble(h, seed, 4000, reach);

    app::UndoRedoController& undo = *h.sceneRoot().controller->undoRedo;
    steps += undo.leftStack.size();
    if (undo.leftStack.empty()) continue;  // nothing was painted with this seed
    const app::UndoRedoController::SkinSnapshot baseline = undo.UndoSnapshot(0);
    while (undo.leftStack.size() > 1) undo.Undo();
    for (app::BodyPart* bp : h.character().bodyParts) {
      if (!bp->HasPixelsData()) continue;
      for (int i = 0; i < bp->width; ++i)
        for (int j = 0; j < bp->height; ++j) {
          const app::SkinPoint at = bp->GetPixel(i, j)->SkinPixel();
          const engine::Color want = baseline[app::SkinDocument::IndexOf(at.x, at.y)];
          ASSERT_EQ(bp->GetPixelColor(i, j), want)
              << bp->gameObject().name() << " " << i << "," << j;
        }
    }
  }
  // The runs reached the screens, several tools and the history.
  EXPECT_GT(reach.framesWithAScreenOpen, 100);
  EXPECT_GE(reach.toolsUsed.size(), 3u);
  EXPECT_GT(steps, 3u);
}
