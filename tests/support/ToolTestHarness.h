#pragma once
// The headless editor with its interface event system on, for the tests of the tools, undo
// and visibility: the pointer is scripted in window pixels and each step runs one frame, so
// presses, drags and releases go through the same frame as in the app. Cells are found on
// screen through the main camera (the centre of a cell's quad), and every aim is checked
// against the real hit test so a test never paints a cell it did not mean to.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/history/UndoRedoController.h"
#include "app/model/BodyPart.h"
#include "app/model/Pixel.h"
#include "app/screens/colors/ColorController.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/tools/CameraController.h"
#include "app/tools/PaintTool.h"
#include "app/tools/RunStroke.h"
#include "app/tools/ToolBox.h"
#include "app/tools/ToolPointer.h"
#include "app/visibility/ClothingController.h"
#include "engine/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "support/AppHarness.h"

namespace testing_app {

using Cell = std::pair<int, int>;  // (i, j) in a face's cell grid

struct ToolHarness : AppHarness {
  explicit ToolHarness(glm::ivec2 window = {960, 720}) {
    backend.SetWindowSize(window);
    Frames(1);
    // The welcome panel covers the editor until it is clicked away.
    if (app::MasterCanvas* toolbar = sceneRoot().view->masterCanvas)
      toolbar->WelcomePanelClickedDelegate();
    Frames(1);
  }

  app::RootController& ctrl() { return *sceneRoot().controller; }
  engine::Camera& camera() { return *world.mainCamera(); }

  // Exactly one of the tool modes on, as the toolbar does it.
  void UseTool(engine::Component* tool) {
    for (const app::ToolBox::Mode& m : ctrl().tools->modes())
      m.component->gameObject().SetActive(m.component == tool);
  }
  void Paint(engine::Color c) { sceneRoot().colors().Set(c); }
  // The pencil's remembered cell, which its next hit on the same face is joined to.
  app::Pixel*& LastPainted() {
    return static_cast<app::RunStroke&>(ctrl().pencil->stroke()).lastPixelPainted;
  }

  app::BodyPart& Face(const std::string& name) {
    for (app::BodyPart* bp : character().bodyParts)
      if (bp->gameObject().name() == name) return *bp;
    ADD_FAILURE() << "no face " << name;
    return *character().bodyParts.front();
  }
  // Window pixels of the centre of cell (i, j), checked to be what the hit test finds there.
  glm::vec2 At(app::BodyPart& face, int i, int j) {
    app::Pixel* cell = face.GetPixel(i, j);
    const glm::vec3 s = camera().WorldToScreenPoint(cell->transform().position());
    const glm::vec2 p{s.x, s.y};
    EXPECT_EQ(HitAt(p), cell) << face.gameObject().name() << " " << i << "," << j;
    return p;
  }
  app::Pixel* HitAt(glm::vec2 p) { return app::CastForCell(world, app::CellRay(world, p)); }
  bool OverInterface(glm::vec2 p) {
    std::vector<engine::ui::RaycastResult> hits;
    events.RaycastAll(p, hits);
    return !hits.empty();
  }
  // A point beside the model: no cell and no widget there.
  glm::vec2 Beside() {
    for (glm::vec2 p : {glm::vec2(240, 360), glm::vec2(720, 360), glm::vec2(200, 200)})
      if (!HitAt(p) && !OverInterface(p)) return p;
    ADD_FAILURE() << "no empty point beside the model";
    return {0, 0};
  }
  // A widget of our own that takes hits, at the top-left corner of the window; returns a
  // point over it.
  glm::vec2 Blocker() {
    if (!blocker_) {
      engine::GameObject& canvas = engine::ui::CreateCanvas(world, "TestCanvas", 50);
      blocker_ = &engine::ui::CreatePanel(world, canvas, "TestBlocker", {1, 1, 1, 1});
      blocker_->GetComponent<engine::ui::RectTransform>()->Place({0, 0}, {0, 0}, {60, 60});
    }
    return {30, 30};
  }

  void Press(glm::vec2 p) {
    backend.PointerMove(p);
    backend.PointerDown(p);
    Frames(1);
  }
  void MoveTo(glm::vec2 p) {
    backend.PointerMove(p);
    Frames(1);
  }
  void Release(glm::vec2 p) {
    backend.PointerUp(p);
    Frames(1);
  }
  void Tap(glm::vec2 p) {
    Press(p);
    Release(p);
  }
  // Press at the first point, drag through the others one frame each, release at the last.
  void Stroke(const std::vector<glm::vec2>& points) {
    Press(points.front());
    for (std::size_t k = 1; k < points.size(); ++k) MoveTo(points[k]);
    Release(points.back());
  }

  // The cells of a face holding exactly colour c, in grid order.
  static std::vector<Cell> CellsOf(const app::BodyPart& face, engine::Color c) {
    std::vector<Cell> out;
    for (int i = 0; i < face.width; ++i)
      for (int j = 0; j < face.height; ++j)
        if (face.GetPixelColor(i, j) == c) out.push_back({i, j});
    return out;
  }
  // How many cells of the whole model hold exactly colour c.
  std::size_t CountOf(engine::Color c) {
    std::size_t n = 0;
    for (app::BodyPart* bp : character().bodyParts) n += CellsOf(*bp, c).size();
    return n;
  }
  // Every cell's colour, face by face, to compare whole models.
  std::vector<engine::Color> AllCells() {
    std::vector<engine::Color> out;
    for (app::BodyPart* bp : character().bodyParts)
      for (int i = 0; i < bp->width; ++i)
        for (int j = 0; j < bp->height; ++j) out.push_back(bp->GetPixelColor(i, j));
    return out;
  }

 private:
  engine::GameObject* blocker_ = nullptr;
};

// Colours no skin cell holds by chance.
inline constexpr engine::Color kInk{0.123f, 0.456f, 0.789f, 1.0f};
inline constexpr engine::Color kInk2{0.901f, 0.234f, 0.567f, 1.0f};

}  // namespace testing_app
