#pragma once
// Fixture for the interface tests: a world on the headless back end with an EventSystem and
// one root canvas filling an 800 x 600 window at scale 1, plus helpers that script the pointer
// and run frames through the real Runner (so clicks go through the same frame as in the app).
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace engine::ui::testing {

class UiScene : public ::testing::Test {
 protected:
  UiScene() {
    world.SetUiSystem(&events);
    canvas = &CreateCanvas(world, "Canvas");
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runner.Step({});
  }
  void Move(glm::vec2 p) {
    backend.PointerMove(p);
    Step();
  }
  void Down(glm::vec2 p) {
    backend.PointerDown(p);
    Step();
  }
  void Up(glm::vec2 p) {
    backend.PointerUp(p);
    Step();
  }
  void Type(const std::string& utf8) {
    backend.Type(utf8);
    Step();
  }
  void Click(glm::vec2 p) {
    Down(p);
    Up(p);
  }
  const DrawList& drawn() const { return backend.recorder().lastUi; }

  // A fixed-size panel with its top-left corner at `pos` (canvas units) of `parent`.
  GameObject& Box(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size,
                  Color color = {1, 1, 1, 1}) {
    GameObject& go = CreatePanel(world, parent, name, color);
    go.GetComponent<RectTransform>()->Place({0, 0}, pos, size);
    return go;
  }

  std::vector<std::string> HitNames(glm::vec2 p) {
    std::vector<RaycastResult> hits;
    events.RaycastAll(p, hits);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.gameObject->name());
    return names;
  }

  World world;
  backends::HeadlessBackend backend{{800, 600}};
  Runner runner{world, backend};
  EventSystem events{world};
  GameObject* canvas = nullptr;
};

inline void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace engine::ui::testing
